#include "services/ResultUIManager.hpp"

#include <stdexcept>

#include "platform/engine/Log.hpp"
#include "platform/engine/StaticRegistry.hpp"

namespace game {
namespace {

bool inRange(int enemyNumber) { return enemyNumber >= 0 && enemyNumber < static_cast<int>(ResultUIManager::kDefeatEntries); }

}  // namespace

std::int32_t ResultUIManager::DefeatCount(int enemyNumber) {
    return inRange(enemyNumber) ? _InGame_DefeatCount[static_cast<std::size_t>(enemyNumber)] : 0;
}

void ResultUIManager::AddDefeatCount(int enemyNumber, std::int32_t v) {
    if (!inRange(enemyNumber)) {
        engine::Log::error("敵番号 " + std::to_string(enemyNumber) + " は撃破数の範囲外です");
        return;
    }
    _InGame_DefeatCount[static_cast<std::size_t>(enemyNumber)] += v;
}

void ResultUIManager::registerStatics() {
    const std::string name = "ResultUIManager._InGame_DefeatCount";
    engine::StaticRegistry::instance().add(
        name, {[] { return nlohmann::json(_InGame_DefeatCount); },
               [name](const nlohmann::json& j) {
                   if (!j.is_array() || j.size() != kDefeatEntries)
                       throw std::invalid_argument(name + " takes an array of " + std::to_string(kDefeatEntries) +
                                                   " whole numbers");
                   _InGame_DefeatCount = j.get<std::array<std::int32_t, kDefeatEntries>>();
               },
               [] { InitializeDefeatCount(0); }});
}

}  // namespace game
