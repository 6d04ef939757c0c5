#pragma once

namespace game {

// The cues of a boss's attack moves, the same whether the boss itself or a shooting part it
// carries makes the move.
struct BossAttackCues {
    static constexpr const char* kShoot = "SE_In_Ene_Shoot";
    static constexpr const char* kRush = "SE_In_Ene_Boss_Rush";
    static constexpr const char* kRush02 = "SE_In_Ene_Boss_Rush02";
    static constexpr const char* kRush03 = "SE_In_Ene_Boss_Rush03";
    // The warning before a special attack.
    static constexpr const char* kCaution = "SE_In_UI_Caution";
};

}  // namespace game
