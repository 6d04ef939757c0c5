#pragma once
#include <array>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/SpriteRenderer.hpp"

namespace game {

// A breathing background: three front sprites fade out and back in without end over a solid
// back layer of three sprites.
class FadeObjManager : public engine::Component {
public:
    static constexpr float kPulseSeconds = 3.0f;

    std::array<engine::ComponentHandle<engine::SpriteRenderer>, 3> _Bg_Front;
    std::array<engine::ComponentHandle<engine::SpriteRenderer>, 3> _Bg_Back;

    void start() override;
};

}  // namespace game
