#include "battle/PlayerShotTags.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace game {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 13> kDefeatable{{
    {"Ene001_Yudetama", 1},
    {"Ene002_Tamagoya", 2},
    {"Ene003_Nitamago", 3},
    {"Ene004_MrSushi", 4},
    {"Ene005_Yudetama", 5},
    {"Ene006_Tamagoya", 6},
    {"Ene007_Nitamago", 7},
    {"Ene008_MrSushi", 8},
    {"Ene009_Yudetama", 9},
    {"Ene010_Tamagoya", 10},
    {"Ene011_Nitamago", 11},
    {"Ene012_MrSushi", 12},
    {"Ene301_DjTKG", 301},
}};

constexpr std::array<std::string_view, 12> kStopNormalBullet{
    "Ene101_Medamaya",    "Ene102_Princess",    "Ene103_Carbonara",
    "Ene201_Omrius",      "Ene_Bullet_01",      "Ene_Bullet_02",
    "Gimmick_Normal",     "Gimmick_Disability", "Gimmick_ItemMeteor",
    "Gimmick_ItemMeteorAnimation", "Gimmick_CactusFlower", PlayerShotTags::kRespawn,
};

}  // namespace

std::optional<int> PlayerShotTags::defeatedEnemy(std::string_view tag) {
    for (const auto& [name, number] : kDefeatable)
        if (name == tag) return number;
    return std::nullopt;
}

bool PlayerShotTags::stopsNormalBullet(std::string_view tag) {
    return std::find(kStopNormalBullet.begin(), kStopNormalBullet.end(), tag) != kStopNormalBullet.end();
}

}  // namespace game
