/*
 * Registers the result screen's components and the share component with the shared component
 * registry. Each chain starts with a type's name and then adds its fields and operations, all as a
 * string paired with a member pointer. registerProgressScreens is the entry point: it fetches the
 * registry once and passes it to the result helper before adding the share component itself.
 */
#include "services/ProgressScreens.hpp"

#include "audio/AudioSeManager.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/StageReference.hpp"
#include "services/ResultInitializer.hpp"
#include "services/ResultUIManager.hpp"
#include "services/ShareConnect.hpp"

namespace game {
namespace {

void registerResult(engine::ComponentRegistry& r) {
    // The compiler checks the member pointers but not the strings: renaming a member breaks the
    // build here, while a changed or mistyped string compiles and simply registers another name.
    // The strings repeat the members' spelling exactly, including "_PearfectBonusRoot" and
    // "onShowRewordPopup", and not all of them start with an underscore ("stageReference",
    // "CutinImage"). Keep each string as it is unless everything that uses the name changes with
    // it.
    r.add<ResultUIManager>("ResultUIManager")
        .field("stageReference", &ResultUIManager::stageReference)
        .field("_ResultPopup", &ResultUIManager::_ResultPopup)
        .field("_FailureRequestPopup", &ResultUIManager::_FailureRequestPopup)
        .field("_LoadingOverLay", &ResultUIManager::_LoadingOverLay)
        .field("_UIBackGround", &ResultUIManager::_UIBackGround)
        .field("_AdsFailed", &ResultUIManager::_AdsFailed)
        .field("_PearfectBonusRoot", &ResultUIManager::_PearfectBonusRoot)
        .field("_NoDamageBonusRoot", &ResultUIManager::_NoDamageBonusRoot)
        .field("_NewRecord", &ResultUIManager::_NewRecord)
        .field("_ScoreRank", &ResultUIManager::_ScoreRank)
        .field("_ShareBtnRoot", &ResultUIManager::_ShareBtnRoot)
        .field("_NextButton", &ResultUIManager::_NextButton)
        .field("_TimeText", &ResultUIManager::_TimeText)
        .field("_TargetPointText", &ResultUIManager::_TargetPointText)
        .field("_PearfectBonusText", &ResultUIManager::_PearfectBonusText)
        .field("_NoDamageBonusText", &ResultUIManager::_NoDamageBonusText)
        .field("_TimeBonusText", &ResultUIManager::_TimeBonusText)
        .field("_ScoreNumText", &ResultUIManager::_ScoreNumText)
        .field("_ScoreRankText", &ResultUIManager::_ScoreRankText)
        .field("_GetPT", &ResultUIManager::_GetPT)
        .field("_PiyoLetterPoint", &ResultUIManager::_PiyoLetterPoint)
        .field("_EnemyDefeatCount", &ResultUIManager::_EnemyDefeatCount)
        .field("_EnemyResultImages", &ResultUIManager::_EnemyResultImages)
        .field("_EnemyResultSubObj", &ResultUIManager::_EnemyResultSubObj)
        .field("_DisplayItem", &ResultUIManager::_DisplayItem)
        .field("_SortieItem", &ResultUIManager::_SortieItem)
        .field("_CutinArDressup", &ResultUIManager::_CutinArDressup)
        .field("CutinImage", &ResultUIManager::CutinImage)
        .field("_PlayerAnimation", &ResultUIManager::_PlayerAnimation)
        .field("_PlayerSprites", &ResultUIManager::_PlayerSprites)
        .field("_LetterPiyoObj", &ResultUIManager::_LetterPiyoObj)
        .field("_CountAnimationWaitTime", &ResultUIManager::_CountAnimationWaitTime)
        .field("_SelectStageID", &ResultUIManager::_SelectStageID)
        .field("_DebugStageID", &ResultUIManager::_DebugStageID)
        .field("_ShowPresentPiyo", &ResultUIManager::_ShowPresentPiyo)
        .op("onSkipCountAnimation", &ResultUIManager::onSkipCountAnimation)
        .op("onNextResult", &ResultUIManager::onNextResult)
        .op("onRetrySave", &ResultUIManager::onRetrySave)
        .op("onCloseFailurePopup", &ResultUIManager::onCloseFailurePopup)
        .op("ShowNextResult", &ResultUIManager::ShowNextResult)
        .op("onShowRewordPopup", &ResultUIManager::onShowRewordPopup)
        .op("onCloseRewordPopup", &ResultUIManager::onCloseRewordPopup)
        .op("ShowResultMovieAd", &ResultUIManager::ShowResultMovieAd)
        .op("onCloseFixedRewordPopup", &ResultUIManager::onCloseFixedRewordPopup)
        .op("onCloseAdsFailed", &ResultUIManager::onCloseAdsFailed);
    // Registers fields only: three `_BgBack` and three `_BgBackScreen` entries, numbered 01 to 03
    // in both sets. With no operations, nothing on this type can be called by name through the
    // registry.
    r.add<ResultInitializer>("ResultInitializer")
        .field("_BgBack_01", &ResultInitializer::_BgBack_01)
        .field("_BgBack_02", &ResultInitializer::_BgBack_02)
        .field("_BgBack_03", &ResultInitializer::_BgBack_03)
        .field("_BgBackScreen_01", &ResultInitializer::_BgBackScreen_01)
        .field("_BgBackScreen_02", &ResultInitializer::_BgBackScreen_02)
        .field("_BgBackScreen_03", &ResultInitializer::_BgBackScreen_03);
}

}  // namespace

void registerProgressScreens() {
    // Bound by reference, so the entries go into the one shared registry and not into a copy.
    auto& r = engine::ComponentRegistry::instance();
    registerResult(r);
    // Here the stage reference is registered as "_StageReference", while ResultUIManager uses
    // "stageReference"; the two names are not interchangeable. The operations are one to share and
    // one to close each of the two outcomes, failed and done.
    r.add<ShareConnect>("ShareConnect")
        .field("_StageReference", &ShareConnect::_StageReference)
        .field("_ShareFailed", &ShareConnect::_ShareFailed)
        .field("_ShareDone", &ShareConnect::_ShareDone)
        .field("_ShareDoneText", &ShareConnect::_ShareDoneText)
        .op("_share", &ShareConnect::_share)
        .op("onCloseShareFailed", &ShareConnect::onCloseShareFailed)
        .op("onCloseShareDone", &ShareConnect::onCloseShareDone);
}

}  // namespace game
