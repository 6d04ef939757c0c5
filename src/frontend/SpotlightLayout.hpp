#pragma once
#include <array>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class RectTransform;
}

namespace game {

// Dims the screen around a hole: four panels fill the space above, below, left and right of the
// hole's rectangle, wherever the hole is and however large it is this frame.
class SpotlightLayout : public engine::Component {
public:
    engine::ComponentHandle<engine::RectTransform> _Hole;
    // Above, below, left, right.
    std::array<engine::ComponentHandle<engine::RectTransform>, 4> _Panels;

    void lateUpdate() override;
};

}  // namespace game
