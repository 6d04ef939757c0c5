/*
 * Holds the process-wide sortie values and publishes them by name in the static registry. Scenes
 * share the single record from current(), so whatever one writes the next one reads until it is
 * overwritten or reset. Defeats are counted in an array indexed directly by enemy number, with
 * range checks on both reading and adding.
 */
#include "state/SortieRecord.hpp"

#include <stdexcept>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/engine/StaticRegistry.hpp"

namespace game {
namespace {

// With 310 entries the valid numbers are 0…309. The negative test matters because callers cast to
// std::size_t, where -1 would become a huge index.
bool inRange(int enemyNumber) { return enemyNumber >= 0 && enemyNumber < static_cast<int>(SortieRecord::kDefeatEntries); }

void registerDefeats(engine::StaticRegistry& statics) {
    const std::string name = "ResultUIManager._InGame_DefeatCount";
    auto& defeats = SortieRecord::current().defeats;
    // The three functions dump, load and reset the array. They refer to the live record, which is
    // static and so outlasts this call.
    statics.add(name, {[&defeats] { return nlohmann::json(defeats); },
                       [name, &defeats](const nlohmann::json& j) {
                           // Checked before the assignment, so an array of the wrong length leaves
                           // the counts as they were.
                           if (!j.is_array() || j.size() != SortieRecord::kDefeatEntries)
                               throw std::invalid_argument(name + " takes an array of " +
                                                           std::to_string(SortieRecord::kDefeatEntries) +
                                                           " whole numbers");
                           defeats = j.get<std::array<std::int32_t, SortieRecord::kDefeatEntries>>();
                       },
                       [&defeats] { defeats.fill(0); }});
}

}  // namespace

SortieRecord& SortieRecord::current() {
    static SortieRecord record;
    return record;
}

std::int32_t SortieRecord::defeatCount(int enemyNumber) const {
    return inRange(enemyNumber) ? defeats[static_cast<std::size_t>(enemyNumber)] : 0;
}

void SortieRecord::addDefeats(int enemyNumber, std::int32_t n) {
    if (!inRange(enemyNumber)) {
        // The message says that the enemy number is outside the range of the defeat counts.
        engine::Log::error("敵番号 " + std::to_string(enemyNumber) + " は撃破数の範囲外です");
        return;
    }
    defeats[static_cast<std::size_t>(enemyNumber)] += n;
}

void SortieRecord::registerStatics() {
    auto& statics = engine::StaticRegistry::instance();
    SortieRecord& r = current();
    // A fresh record supplies the reset values, such as 3 lives, whatever the shared one holds by
    // now.
    const SortieRecord start;
    statics.bind("StageSelectManager._PlayGameStageNumber", r.stageIndex, start.stageIndex);
    statics.bind("ItemSelect._Sortie_01", r.equipmentItem, start.equipmentItem);
    statics.bind("ItemSelect._Sortie_02", r.specialItem, start.specialItem);
    statics.bind("InGameUIManager._PlayGameScore", r.score, start.score);
    statics.bind("InGameUIManager._PlayTime", r.playTime, start.playTime);
    statics.bind("InGameUIManager._FixedPlayTime", r.fixedPlayTime, start.fixedPlayTime);
    statics.bind("InGameUIManager._LifeGage", r.lives, start.lives);
    statics.bind("InGameUIManager._ActiveIngame_Flag", r.pauseInBackground, start.pauseInBackground);
    statics.bind("PlayerBasicSetting._PlayerDamageCount", r.damageCount, start.damageCount);
    statics.bind("PlayerBasicSetting._IgnorePlayerShot", r.normalShotsAllowed, start.normalShotsAllowed);
    registerDefeats(statics);
}

}  // namespace game
