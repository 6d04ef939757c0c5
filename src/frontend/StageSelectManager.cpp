#include "frontend/StageSelectManager.hpp"

#include <limits>
#include <string>

#include "platform/engine/Log.hpp"

namespace game {

void StageSelectManager::PlayGameStageNumber(std::int32_t v) {
    const std::int64_t sum = std::int64_t{_PlayGameStageNumber} + v;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max()) {
        engine::Log::error("StageSelectManager: stage number " + std::to_string(_PlayGameStageNumber) + " + " +
                           std::to_string(v) + " is out of range; the stage number stays as it was");
        return;
    }
    _PlayGameStageNumber = static_cast<std::int32_t>(sum);
}

}  // namespace game
