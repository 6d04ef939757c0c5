#pragma once
#include <cstdint>

#include "platform/engine/Component.hpp"
#include "state/SortieRecord.hpp"

namespace game {

// The in-battle interface. Its statics name the score, time and lives of the sortie record; their
// accessors add the value given to the stored one, the readers return it.
class InGameUIManager : public engine::Component {
public:
    static inline std::int32_t& _PlayGameScore = SortieRecord::current().score;
    static inline float& _PlayTime = SortieRecord::current().playTime;
    // The battle time when the boss fell; kept until the next boss falls.
    static inline float& _FixedPlayTime = SortieRecord::current().fixedPlayTime;
    static inline std::int32_t& _LifeGage = SortieRecord::current().lives;
    // While true, sending the application to the background pauses the battle.
    static inline bool& _ActiveIngame_Flag = SortieRecord::current().pauseInBackground;

    static std::int32_t PlayScoreCount() { return _PlayGameScore; }
    static void PlayScoreCount(std::int32_t v) { _PlayGameScore += v; }
    static float PlayTimeCount() { return _PlayTime; }
    static void PlayTimeCount(float v) { _PlayTime += v; }
    static float FixedPlayTime() { return _FixedPlayTime; }
    static void FixedPlayTime(float v) { _FixedPlayTime += v; }
    static std::int32_t LifeGage() { return _LifeGage; }
    static void LifeGage(std::int32_t v) { _LifeGage += v; }
};

}  // namespace game
