/*
 * Makes the components that run a sortie available to content by name, and the stage table
 * available as a record. The three components go into the component registry with their fields and
 * operations, while StageData goes into the separate registry of record types, because it is
 * loaded data and not something attached to an object.
 */
#include "battle/SortieDriverRegistration.hpp"

#include "battle/DebugBattleInitializer.hpp"
#include "battle/InGameUIManager.hpp"
#include "battle/IngameInitializer.hpp"
#include "battle/StageData.hpp"
#include "battle/TimeLineManager.hpp"
#include "frontend/BlackFadeManager.hpp"
#include "opponents/PP.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/TimelineAsset.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "state/RecordTypes.hpp"

namespace game {

// Each entry pairs a name for content with a member pointer. Changing a string breaks content that
// uses it, even when the code still compiles.
void registerSortieDriver() {
    auto& r = engine::ComponentRegistry::instance();
    using D = DebugBattleInitializer;
    // "_SelectBebugBattle" is spelled this way on both sides, and content has to match it. The
    // chosen enemy and item IDs are plain fields here, so a debug battle can be set up from
    // content without a code change.
    r.add<DebugBattleInitializer>("DebugBattleInitializer")
        .field("_SelectBebugBattle", &D::_SelectBebugBattle)
        .field("_NotInputText", &D::_NotInputText)
        .field("_SelectEneID", &D::_SelectEneID)
        .field("_SelectItemID_01", &D::_SelectItemID_01)
        .field("_SelectItemID_02", &D::_SelectItemID_02)
        .field("_TimeCount", &D::_TimeCount)
        .field("_BlackFadeManager", &D::_BlackFadeManager)
        .field("_InGameUIManager", &D::_InGameUIManager)
        .field("_BossEnemy", &D::_BossEnemy)
        .op("StageInitializer", &D::StageInitializer)
        .op("EndBossBattle", &D::EndBossBattle);
    // "EndBossBattle" and "_BlackFadeManager" also occur on DebugBattleInitializer. The entries
    // belong to different types, so the same name reaches a different member depending on the
    // component. The music actions are separate operations without a shared track parameter, so a
    // new track needs a method and an entry of its own.
    r.add<IngameInitializer>("IngameInitializer")
        .field("_DebugStart", &IngameInitializer::_DebugStart)
        .field("_DebugStageID", &IngameInitializer::_DebugStageID)
        .field("_InGameTimeLine", &IngameInitializer::_InGameTimeLine)
        .field("_StageLighting", &IngameInitializer::_StageLighting)
        .field("_BgBack_01", &IngameInitializer::_BgBack_01)
        .field("_BgBack_02", &IngameInitializer::_BgBack_02)
        .field("_BgBack_03", &IngameInitializer::_BgBack_03)
        .field("_GameEnd", &IngameInitializer::_GameEnd)
        .field("_BlackFadeManager", &IngameInitializer::_BlackFadeManager)
        .field("_BgBackScreen_01", &IngameInitializer::_BgBackScreen_01)
        .field("_BgBackScreen_02", &IngameInitializer::_BgBackScreen_02)
        .field("_BgBackScreen_03", &IngameInitializer::_BgBackScreen_03)
        .field("_PostProcessCamera", &IngameInitializer::_PostProcessCamera)
        .op("InitializeDefeatCount", &IngameInitializer::InitializeDefeatCount)
        .op("ChangeBgCanvas", &IngameInitializer::ChangeBgCanvas)
        .op("StartBossBattle", &IngameInitializer::StartBossBattle)
        .op("EndBossBattle", &IngameInitializer::EndBossBattle)
        .op("BgmPlayDJ", &IngameInitializer::BgmPlayDJ)
        .op("BgmPlayBossBgm", &IngameInitializer::BgmPlayBossBgm)
        .op("BgmPlayGameOver", &IngameInitializer::BgmPlayGameOver)
        .op("BgmPlayGameClear", &IngameInitializer::BgmPlayGameClear)
        .op("BgmStop", &IngameInitializer::BgmStop)
        .op("BgmResume", &IngameInitializer::BgmResume)
        .op("BgmPause", &IngameInitializer::BgmPause);
    // _Wave is registered as one field holding four player handles. Its order matters: the
    // operation for wave 01 plays element 0 and the one for wave 04 plays element 3.
    r.add<TimeLineManager>("TimeLineManager")
        .field("_Wave", &TimeLineManager::_Wave)
        .op("StartTimeLineWave01", &TimeLineManager::StartTimeLineWave01)
        .op("StartTimeLineWave02", &TimeLineManager::StartTimeLineWave02)
        .op("StartTimeLineWave03", &TimeLineManager::StartTimeLineWave03)
        .op("StartTimeLineWave04", &TimeLineManager::StartTimeLineWave04);
    // No fields are listed because StageData has its own FieldCodec, which names and checks the
    // keys; a new key has to be added there.
    RecordTypes::instance().add<StageData>("StageData");
}

}  // namespace game
