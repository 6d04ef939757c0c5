#pragma once
#include "platform/engine/Component.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// One endlessly scrolling background layer: it slides left a little every physics step and,
// once a full screen width has gone by, jumps back to the right to start over.
class BackGroundScroll : public engine::Component {
public:
    static constexpr float kWrapAtX = -10.8f;
    static constexpr float kRestartX = 10.719f;

    float _MoveSpeed_Default = 0.002f;
    float _MoveSpeed_Stage01 = 0.002f;
    float _MoveSpeed_Stage02 = 0.002f;
    float _MoveSpeed_Stage03 = 0.002f;
    float _MoveSpeed_Stage04 = 0.002f;
    float _MoveSpeed_Stage05 = 0.002f;
    float _MoveSpeed_Stage06 = 0.002f;
    engine::Transform* _rectTransform = nullptr;  // taken at start-up
    float _MoveSpeed = 0;

    void start() override;
    void fixedUpdate() override;
};

}  // namespace game
