#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/SpriteRenderer.hpp"

namespace game {

// Cuts the sprite `mat` by a plane through this object's position, with this object's up
// direction as its normal: the part above the plane is not drawn.
class ClippingPlane : public engine::Component {
public:
    engine::ComponentHandle<engine::SpriteRenderer> mat;

    // After the frame's moves, so the drawing cuts where the plane is now.
    void lateUpdate() override;
};

}  // namespace game
