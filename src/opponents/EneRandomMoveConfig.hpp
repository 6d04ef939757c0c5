#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

// Wanders between random points of a box for a limited time, then leaves to the left. Runs once
// in an object's life, from start-up (the DJ enemy is created anew for each appearance).
class EneRandomMoveConfig : public engine::Component {
public:
    static constexpr engine::Vec3 kExitPoint{-10, 0, 0};
    static constexpr float kExitSeconds = 3;

    float _MoveTime_Under = 1;
    float _MoveTime_Top = 5;
    engine::Vec2 _ScreenSize_Under{-1, -1};
    engine::Vec2 _ScreenSize_Top{1, 1};
    float _SurvivalTime = 5;
    engine::SpriteRenderer* _Direction = nullptr;  // taken at start-up
    float _LastPositionX = 0;
    bool _Move_Flag = true;

    void start() override;
    void update() override;
    // Ends the wandering; the move under way is finished first.
    void DisableMoveFlag();

private:
    engine::Routine RandomMove();
    void faceTowards(float targetX);
};

}  // namespace game
