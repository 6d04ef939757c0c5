#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"

namespace game {

// Puts opponents and stage gimmicks into the battle at the stage script's call: each operation
// places one copy of one authored template at this object's world position. It keeps no timer,
// no count and no reference to what it placed.
class CreateEnemyManager : public engine::Component {
public:
    using TemplateList = std::vector<engine::TemplateRef>;

    TemplateList _Ene001_Yudetama;
    TemplateList _Ene002_Tamagoya;
    TemplateList _Ene003_Nitamago;
    TemplateList _Ene004_MrSushi;
    TemplateList _Ene005_Yudetama;
    TemplateList _Ene006_Tamagoya;
    TemplateList _Ene007_Nitamago;
    TemplateList _Ene008_MrSushi;
    TemplateList _Ene301_DjTKG;
    TemplateList _Gimmick_Stage01;
    TemplateList _Gimmick_Stage02;
    TemplateList _Gimmick_Stage03;

    // One list: its field name, the stem of its operations' names and how many it has.
    struct ListInfo {
        const char* field;
        TemplateList CreateEnemyManager::*list;
        const char* operationStem;
        int operationCount;
    };
    // One spawn operation, e.g. "Ene004MrSushi002": the 2nd template of `_Ene004_MrSushi`.
    struct SpawnOperation {
        std::string name;
        const ListInfo* list;
        int number;   // 1-based: the n-th template of the list
        bool pooled;  // false: a new object is created instead
    };

    // Every operation, in the order of the lists (kSpawnLists below).
    static const std::vector<SpawnOperation>& operations();

    // Places the operation's template at the spawn point; a list too short places nothing.
    void spawn(const SpawnOperation& operation);

    // The named operations are instances of this, one per entry of operations().
    template <std::size_t I>
    void spawnOperation() {
        spawn(operations()[I]);
    }
};

inline constexpr std::array<CreateEnemyManager::ListInfo, 12> kSpawnLists{{
    {"_Ene001_Yudetama", &CreateEnemyManager::_Ene001_Yudetama, "Ene001Yudetama", 5},
    {"_Ene002_Tamagoya", &CreateEnemyManager::_Ene002_Tamagoya, "Ene002Tamagoya", 5},
    {"_Ene003_Nitamago", &CreateEnemyManager::_Ene003_Nitamago, "Ene003Nitamago", 5},
    {"_Ene004_MrSushi", &CreateEnemyManager::_Ene004_MrSushi, "Ene004MrSushi", 3},
    {"_Ene005_Yudetama", &CreateEnemyManager::_Ene005_Yudetama, "Ene005Yudetama", 5},
    {"_Ene006_Tamagoya", &CreateEnemyManager::_Ene006_Tamagoya, "Ene006Tamagoya", 5},
    {"_Ene007_Nitamago", &CreateEnemyManager::_Ene007_Nitamago, "Ene007Nitamago", 5},
    {"_Ene008_MrSushi", &CreateEnemyManager::_Ene008_MrSushi, "Ene008MrSushi", 3},
    {"_Ene301_DjTKG", &CreateEnemyManager::_Ene301_DjTKG, "Ene301DjTKG", 3},
    {"_Gimmick_Stage01", &CreateEnemyManager::_Gimmick_Stage01, "Stage01Gimmick", 6},
    {"_Gimmick_Stage02", &CreateEnemyManager::_Gimmick_Stage02, "Stage02Gimmick", 6},
    {"_Gimmick_Stage03", &CreateEnemyManager::_Gimmick_Stage03, "Stage03Gimmick", 9},
}};

inline constexpr std::size_t kSpawnOperationCount = [] {
    std::size_t n = 0;
    for (const auto& list : kSpawnLists) n += static_cast<std::size_t>(list.operationCount);
    return n;
}();

}  // namespace game
