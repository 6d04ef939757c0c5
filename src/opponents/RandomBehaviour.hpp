#pragma once

namespace engine {
class Animator;
}  // namespace engine

namespace game {

// The behaviour an animator state runs on entry to pick one of up to six attack motions: it sets
// the integer parameter "AttackMotion" to 0 … 5, drawn from the world's seeded random source.
class RandomBehaviour {
public:
    static constexpr const char* kName = "RandomBehaviour";
    static constexpr const char* kParameter = "AttackMotion";
    static constexpr int kMotions = 6;

    static void OnStateMachineEnter(engine::Animator& animator);
    // Makes the behaviour known to animator files.
    static void registerBehaviour();
};

}  // namespace game
