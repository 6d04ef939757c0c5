/*
 * Describes the three debug components to the component registry, so that they can be named,
 * filled in and triggered by content. Each chain ties strings to member pointers: `field` exposes
 * a data member and `op` exposes a method that takes no arguments. The strings are the names
 * content uses, so they must match it exactly, odd spellings included; renaming a C++ member alone
 * changes just the pointer beside the string.
 */
#include "debug/DebugRegistration.hpp"

#include "debug/DebugMenu.hpp"
#include "debug/DebugTestObj.hpp"
#include "debug/InGameDebugSystem.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace game {

// registerEverything() does not call this directly, so a development build has to call it as well.
void registerDebugTools() {
    auto& r = engine::ComponentRegistry::instance();
    using M = DebugMenu;
    // Every public non-static field is listed, while timelineHolder_ and lastSafeArea_ are left
    // out because the menu fills them itself as it runs. Since operations carry no argument,
    // handlers for typed numbers and lists read the value from their widget, and each on/off cheat
    // is registered as two operations, such as MutekiOn and MutekiOff. A new button handler needs
    // its own line here before content can refer to it.
    r.add<DebugMenu>("DebugMenu")
        .field("EnableDebugMenu", &M::EnableDebugMenu)
        .field("_StoreRevision", &M::_StoreRevision)
        .field("_BossJumpStage01", &M::_BossJumpStage01)
        .field("_BossJumpStage02", &M::_BossJumpStage02)
        .field("_BossJumpStage03", &M::_BossJumpStage03)
        .field("_BossJumpStage04", &M::_BossJumpStage04)
        .field("_BossJumpStage05", &M::_BossJumpStage05)
        .field("_BossJumpStage06", &M::_BossJumpStage06)
        .field("_Root", &M::_Root)
        .field("_MenuPanel", &M::_MenuPanel)
        .field("_BackGround", &M::_BackGround)
        .field("_InGameScenePanel", &M::_InGameScenePanel)
        .field("_OutGameScenePanel", &M::_OutGameScenePanel)
        .field("_FLAG_01_ON", &M::_FLAG_01_ON)
        .field("_FLAG_02_ON", &M::_FLAG_02_ON)
        .field("_RestartButton", &M::_RestartButton)
        .field("_BuildVerNumber", &M::_BuildVerNumber)
        .field("_StoreRevisionNumber", &M::_StoreRevisionNumber)
        .field("_InputPt", &M::_InputPt)
        .field("_InputStageClearProgress", &M::_InputStageClearProgress)
        .field("_SpecialItemDropdown", &M::_SpecialItemDropdown)
        .field("_DropdownSpecialID", &M::_DropdownSpecialID)
        .field("_SafeAreaPanel", &M::_SafeAreaPanel)
        .field("_USER_NAME", &M::_USER_NAME)
        .field("_USER_ID", &M::_USER_ID)
        .field("_POSSESSION_PT", &M::_POSSESSION_PT)
        .field("_SHORTMOVIE_PLAYBACK", &M::_SHORTMOVIE_PLAYBACK)
        .field("_STAGE_CLEARPROGRESS", &M::_STAGE_CLEARPROGRESS)
        .field("_EQUIPMENT_ID", &M::_EQUIPMENT_ID)
        .field("_DRESSUP_ID", &M::_DRESSUP_ID)
        .field("_STAGE_PLAYCOUNT_ID", &M::_STAGE_PLAYCOUNT_ID)
        .field("_STAGE_CLEARCOUNT_ID", &M::_STAGE_CLEARCOUNT_ID)
        .op("onOpenDebugButton", &M::onOpenDebugButton)
        .op("onCloseDebugButton", &M::onCloseDebugButton)
        .op("onDebugUpdatePossessionPt", &M::onDebugUpdatePossessionPt)
        .op("onDebugDeletePossessionPt", &M::onDebugDeletePossessionPt)
        .op("onDebugStageClearProgressUpdate", &M::onDebugStageClearProgressUpdate)
        .op("onDebugAllDeleteSaveData", &M::onDebugAllDeleteSaveData)
        .op("onDebugDeleteAllItem", &M::onDebugDeleteAllItem)
        .op("onDebugDeleteAllDressup", &M::onDebugDeleteAllDressup)
        .op("OnDebudDeleteAllMyScore", &M::OnDebudDeleteAllMyScore)
        .op("GetDeressupAll", &M::GetDeressupAll)
        .op("onEneDefeatMax", &M::onEneDefeatMax)
        .op("onDeleteEneDefeatMax", &M::onDeleteEneDefeatMax)
        .op("MutekiOn", &M::MutekiOn)
        .op("MutekiOff", &M::MutekiOff)
        .op("MaxShootGageOn", &M::MaxShootGageOn)
        .op("MaxShootGageOff", &M::MaxShootGageOff)
        .op("LifeUp", &M::LifeUp)
        .op("LifeDown", &M::LifeDown)
        .op("ItemTest01", &M::ItemTest01)
        .op("ItemTest02", &M::ItemTest02)
        .op("ItemTest03", &M::ItemTest03)
        .op("ItemTest04", &M::ItemTest04)
        .op("ItemTest05", &M::ItemTest05)
        .op("ItemTest06", &M::ItemTest06)
        .op("OnSpecialItemNumChange", &M::OnSpecialItemNumChange)
        .op("OnSpecialItemIDChange", &M::OnSpecialItemIDChange)
        .op("onJumpBossBattle", &M::onJumpBossBattle)
        .op("onRestartInGameScene", &M::onRestartInGameScene)
        .op("onTransitionTutorialScene", &M::onTransitionTutorialScene)
        .op("UpdateSafeArea", &M::UpdateSafeArea);
    // spawn() takes an id and is therefore not listed; the five wrappers stand in for it with ids
    // 0 to 4. InstansTestObj is listed too and uses whatever _TestItemID holds, which content can
    // set as a field.
    r.add<DebugTestObj>("DebugTestObj")
        .field("_TestItem", &DebugTestObj::_TestItem)
        .field("_TestItemID", &DebugTestObj::_TestItemID)
        .op("PornItemShootingStar", &DebugTestObj::PornItemShootingStar)
        .op("PornItemShield", &DebugTestObj::PornItemShield)
        .op("PornItemRecovery", &DebugTestObj::PornItemRecovery)
        .op("PornItemDuvivozar", &DebugTestObj::PornItemDuvivozar)
        .op("PornNormalMeteor", &DebugTestObj::PornNormalMeteor)
        .op("InstansTestObj", &DebugTestObj::InstansTestObj);
    // Only the three texts are exposed. _TimeCount and _BtnType are running state that starts at 0
    // from the class's initialisers, so the play time and the speed cycle begin afresh with each
    // new component.
    r.add<InGameDebugSystem>("InGameDebugSystem")
        .field("_FpsCountText", &InGameDebugSystem::_FpsCountText)
        .field("_TimeCountText", &InGameDebugSystem::_TimeCountText)
        .field("_BtnText", &InGameDebugSystem::_BtnText)
        .op("onGameSpeed", &InGameDebugSystem::onGameSpeed);
}

}  // namespace game
