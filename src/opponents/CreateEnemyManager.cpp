#include "opponents/CreateEnemyManager.hpp"

#include "opponents/TemplateCopies.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "state/NumberText.hpp"

namespace game {

const std::vector<CreateEnemyManager::SpawnOperation>& CreateEnemyManager::operations() {
    static const std::vector<SpawnOperation> all = [] {
        // The DJ enemy and the fourth stage-3 gimmick remove themselves when done, so they are
        // made afresh each time; everything else comes back to the pool.
        auto pooled = [](const std::string& stem, int number) {
            return stem != "Ene301DjTKG" && !(stem == "Stage03Gimmick" && number == 4);
        };
        std::vector<SpawnOperation> out;
        for (const auto& list : kSpawnLists)
            for (int n = 1; n <= list.operationCount; ++n) {
                out.push_back({list.operationStem + NumberText::zeroPadded(n, 3), &list, n, pooled(list.operationStem, n)});
            }
        return out;
    }();
    return all;
}

void CreateEnemyManager::spawn(const SpawnOperation& operation) {
    const TemplateList& list = this->*(operation.list->list);
    const auto index = static_cast<std::size_t>(operation.number - 1);
    if (index >= list.size() || list[index].empty()) {
        const std::string problem = index >= list.size()
                                        ? "リストには " + std::to_string(list.size()) + " 個しかありません"
                                        : "その欄が空です";
        engine::Log::error("CreateEnemyManager: " + operation.name + " は " + operation.list->field + " の " +
                           std::to_string(operation.number) + " 番目のテンプレートを使いますが、" + problem +
                           "。何も出しません。");
        return;
    }
    const engine::TemplateRef& ref = list[index];
    const engine::Vec3 spawnPoint = transform().position();
    if (operation.pooled)
        spawnPooled(world(), ref, spawnPoint, 0);
    else
        createCopy(world(), ref, spawnPoint, 0);
}

}  // namespace game
