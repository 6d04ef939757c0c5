#pragma once
#include <array>
#include <cstdint>

#include "platform/engine/Component.hpp"
#include "state/FrontendFlags.hpp"
#include "state/SortieRecord.hpp"

namespace game {

// The result screen. Its statics name the per-battle defeat counts of the sortie record, which
// the battle fills and the result tallies. The DefeatCountEne… accessors add the value given to their
// entry; the readers return it.
class ResultUIManager : public engine::Component {
public:
    // Indexed by enemy number: 1…12 ordinary enemies, 101…105 bosses, 201, 301 the DJ enemy.
    static inline std::array<std::int32_t, SortieRecord::kDefeatEntries>& _InGame_DefeatCount =
        SortieRecord::current().defeats;
    // The final score of the last result, for sharing it.
    static inline std::int32_t& _ResultScore = FrontendFlags::current().resultScore;

    // Writes v into every entry (the battle passes 0 when it starts).
    static void InitializeDefeatCount(std::int32_t v) { _InGame_DefeatCount.fill(v); }
    // The entry of an enemy number; 0 outside the array.
    static std::int32_t DefeatCount(int enemyNumber) { return SortieRecord::current().defeatCount(enemyNumber); }
    // Adds v to the entry of an enemy number; a number outside the array is logged and ignored.
    static void AddDefeatCount(int enemyNumber, std::int32_t v) { SortieRecord::current().addDefeats(enemyNumber, v); }

    static std::int32_t DefeatCountEne001() { return DefeatCount(1); }
    static void DefeatCountEne001(std::int32_t v) { AddDefeatCount(1, v); }
    static std::int32_t DefeatCountEne002() { return DefeatCount(2); }
    static void DefeatCountEne002(std::int32_t v) { AddDefeatCount(2, v); }
    static std::int32_t DefeatCountEne003() { return DefeatCount(3); }
    static void DefeatCountEne003(std::int32_t v) { AddDefeatCount(3, v); }
    static std::int32_t DefeatCountEne004() { return DefeatCount(4); }
    static void DefeatCountEne004(std::int32_t v) { AddDefeatCount(4, v); }
    static std::int32_t DefeatCountEne005() { return DefeatCount(5); }
    static void DefeatCountEne005(std::int32_t v) { AddDefeatCount(5, v); }
    static std::int32_t DefeatCountEne006() { return DefeatCount(6); }
    static void DefeatCountEne006(std::int32_t v) { AddDefeatCount(6, v); }
    static std::int32_t DefeatCountEne007() { return DefeatCount(7); }
    static void DefeatCountEne007(std::int32_t v) { AddDefeatCount(7, v); }
    static std::int32_t DefeatCountEne008() { return DefeatCount(8); }
    static void DefeatCountEne008(std::int32_t v) { AddDefeatCount(8, v); }
    static std::int32_t DefeatCountEne009() { return DefeatCount(9); }
    static void DefeatCountEne009(std::int32_t v) { AddDefeatCount(9, v); }
    static std::int32_t DefeatCountEne010() { return DefeatCount(10); }
    static void DefeatCountEne010(std::int32_t v) { AddDefeatCount(10, v); }
    static std::int32_t DefeatCountEne011() { return DefeatCount(11); }
    static void DefeatCountEne011(std::int32_t v) { AddDefeatCount(11, v); }
    static std::int32_t DefeatCountEne012() { return DefeatCount(12); }
    static void DefeatCountEne012(std::int32_t v) { AddDefeatCount(12, v); }
    static std::int32_t DefeatCountEne101() { return DefeatCount(101); }
    static void DefeatCountEne101(std::int32_t v) { AddDefeatCount(101, v); }
    static std::int32_t DefeatCountEne102() { return DefeatCount(102); }
    static void DefeatCountEne102(std::int32_t v) { AddDefeatCount(102, v); }
    static std::int32_t DefeatCountEne103() { return DefeatCount(103); }
    static void DefeatCountEne103(std::int32_t v) { AddDefeatCount(103, v); }
    static std::int32_t DefeatCountEne104() { return DefeatCount(104); }
    static void DefeatCountEne104(std::int32_t v) { AddDefeatCount(104, v); }
    static std::int32_t DefeatCountEne105() { return DefeatCount(105); }
    static void DefeatCountEne105(std::int32_t v) { AddDefeatCount(105, v); }
    static std::int32_t DefeatCountEne201() { return DefeatCount(201); }
    static void DefeatCountEne201(std::int32_t v) { AddDefeatCount(201, v); }
    static std::int32_t DefeatCountEne301() { return DefeatCount(301); }
    static void DefeatCountEne301(std::int32_t v) { AddDefeatCount(301, v); }
};

}  // namespace game
