#pragma once
#include <cstdint>

#include "platform/engine/Component.hpp"

namespace game {

// The in-battle interface. It owns the score, time and lives of the sortie record; their
// accessors add the value given to the stored one, the readers return it.
class InGameUIManager : public engine::Component {
public:
    static constexpr std::int32_t kStartLives = 3;

    static inline std::int32_t _PlayGameScore = 0;
    static inline float _PlayTime = 0;
    // The battle time when the boss fell; kept until the next boss falls.
    static inline float _FixedPlayTime = 0;
    static inline std::int32_t _LifeGage = kStartLives;
    // While true, sending the application to the background pauses the battle.
    static inline bool _ActiveIngame_Flag = true;

    static std::int32_t PlayScoreCount() { return _PlayGameScore; }
    static void PlayScoreCount(std::int32_t v) { _PlayGameScore += v; }
    static float PlayTimeCount() { return _PlayTime; }
    static void PlayTimeCount(float v) { _PlayTime += v; }
    static float FixedPlayTime() { return _FixedPlayTime; }
    static void FixedPlayTime(float v) { _FixedPlayTime += v; }
    static std::int32_t LifeGage() { return _LifeGage; }
    static void LifeGage(std::int32_t v) { _LifeGage += v; }

    // Makes the statics known to scenarios and dumps, with their program-start values.
    static void registerStatics();
};

}  // namespace game
