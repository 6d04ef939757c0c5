#pragma once
#include <cstdint>

#include "platform/engine/Component.hpp"
#include "state/SortieRecord.hpp"

namespace game {

// The stage select screen. Its stage index crosses into the battle and the result screen as part
// of the sortie record.
class StageSelectManager : public engine::Component {
public:
    // Stage index of the coming sortie, 0-based.
    static inline std::int32_t& _PlayGameStageNumber = SortieRecord::current().stageIndex;

    static std::int32_t PlayGameStageNumber() { return _PlayGameStageNumber; }
    // Adds to the stored index (the tutorial adds 99 to leave the stage range); a sum beyond
    // the range of the index is refused with a log line and leaves it as it was.
    static void PlayGameStageNumber(std::int32_t v);
};

}  // namespace game
