/*
 * Tells the component registry which types of this module content can name and which of their
 * members it can reach. Each add opens the entry of one type; the field calls chained to it tie a
 * string key to a data member, and the op calls tie a string to a method. Control starts in
 * registerServices, which fetches the shared registry and passes it to one helper each for the
 * result, shop and ranking types. No component is created and no handler runs here. The strings
 * are the contract with content, so a C++ member may be renamed while its string stays as it is.
 */
#include "services/ServicesRegistration.hpp"

#include "audio/AudioSeManager.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/PointerTrigger.hpp"
#include "platform/engine/ui/Text.hpp"
#include "services/AdsReword.hpp"
#include "services/PossessionPtLabel.hpp"
#include "services/RankingManager.hpp"
#include "services/ResultInitializer.hpp"
#include "services/ResultUIManager.hpp"
#include "services/ShareConnect.hpp"
#include "services/ShopAdsReword.hpp"
#include "services/ShopManager.hpp"
#include "services/UserLoginManager.hpp"
#include "state/StageReference.hpp"

namespace game {
namespace {

// Covers the two types of the result screen. A pointer to a private member cannot be formed from
// this free function, so whatever is listed here has to be public in its class. That keeps steps
// such as tally(), save() and adFinished() out of content's reach: they run only through the
// public methods and callbacks of ResultUIManager itself.
void registerResult(engine::ComponentRegistry& r) {
    // The keys repeat the member names letter for letter, odd spellings such as _PearfectBonusRoot
    // and _LoadingOverLay included; correcting one here alone would part it from the content that
    // uses it. The member pointer carries the type, so the same call serves handles, lists,
    // sprites, numbers and flags. Working state such as _TextAnimaton_Flag_01 and the
    // _AudioSeManager handle gets no key. _CountAnimationWaitTime has a member default of 0.75,
    // and the three development settings default to off or 0. The ops are all methods without
    // parameters or result, so a caller needs nothing but the name.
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
    // Six fields and no op: this entry lets content fill the component in, but offers no method to
    // call by name. The keys form two numbered sets of three, _BgBack_01 to _BgBack_03 and
    // _BgBackScreen_01 to _BgBackScreen_03, and each number has to stay with its own member, since
    // two swapped members of the same type would still compile.
    r.add<ResultInitializer>("ResultInitializer")
        .field("_BgBack_01", &ResultInitializer::_BgBack_01)
        .field("_BgBack_02", &ResultInitializer::_BgBack_02)
        .field("_BgBack_03", &ResultInitializer::_BgBack_03)
        .field("_BgBackScreen_01", &ResultInitializer::_BgBackScreen_01)
        .field("_BgBackScreen_02", &ResultInitializer::_BgBackScreen_02)
        .field("_BgBackScreen_03", &ResultInitializer::_BgBackScreen_03);
}

// Covers three independent shop types. Each add begins a new chain, so a field or op line belongs
// to the type named at the head of its own statement; a line moved into another chain would name a
// member of the wrong class.
void registerShop(engine::ComponentRegistry& r) {
    // The choices are numbered handlers rather than one handler with an argument: items have
    // onExchangeItem001 to 006, costumes onExchangeDressup001 to 004 and OnChangeDress01 to 04.
    // Following this pattern, a seventh item needs its own method and its own op line. The names
    // mix a leading "on" with "On" and three-digit with two-digit numbers, so copy them exactly
    // when wiring a button. delayTime and repeatingTime are keys without the leading underscore
    // that the other fields of this entry have.
    r.add<ShopManager>("ShopManager")
        .field("_Items", &ShopManager::_Items)
        .field("_Dressups", &ShopManager::_Dressups)
        .field("_ScrollPopup", &ShopManager::_ScrollPopup)
        .field("_SelectUI", &ShopManager::_SelectUI)
        .field("_Name_Item", &ShopManager::_Name_Item)
        .field("_Icon_Item", &ShopManager::_Icon_Item)
        .field("_Held_Item", &ShopManager::_Held_Item)
        .field("_Name_Dressup", &ShopManager::_Name_Dressup)
        .field("_Icon_Dressup", &ShopManager::_Icon_Dressup)
        .field("_ExchangeBtn", &ShopManager::_ExchangeBtn)
        .field("_DressChangeBtn", &ShopManager::_DressChangeBtn)
        .field("_DefaultDressBtn", &ShopManager::_DefaultDressBtn)
        .field("_ExchangeConfirmationPopup", &ShopManager::_ExchangeConfirmationPopup)
        .field("_Confirmation_TitleName", &ShopManager::_Confirmation_TitleName)
        .field("_Confirmation_Icon", &ShopManager::_Confirmation_Icon)
        .field("_Confirmation_Value01", &ShopManager::_Confirmation_Value01)
        .field("_Confirmation_Value02", &ShopManager::_Confirmation_Value02)
        .field("_PurchasingBtnStatus", &ShopManager::_PurchasingBtnStatus)
        .field("_ItemView", &ShopManager::_ItemView)
        .field("_ItemViewText", &ShopManager::_ItemViewText)
        .field("_ItemArrow", &ShopManager::_ItemArrow)
        .field("_PossessionItem", &ShopManager::_PossessionItem)
        .field("_ExchangeResultPopup", &ShopManager::_ExchangeResultPopup)
        .field("_ResultText", &ShopManager::_ResultText)
        .field("_FailureRequestPopup_Purchase", &ShopManager::_FailureRequestPopup_Purchase)
        .field("_FailurePurchaseText", &ShopManager::_FailurePurchaseText)
        .field("_LoadingOverLay", &ShopManager::_LoadingOverLay)
        .field("_UIBackGround", &ShopManager::_UIBackGround)
        .field("delayTime", &ShopManager::delayTime)
        .field("repeatingTime", &ShopManager::repeatingTime)
        .op("onShowItemSetWindow", &ShopManager::onShowItemSetWindow)
        .op("onShowDressUpSetWindow", &ShopManager::onShowDressUpSetWindow)
        .op("onExchangeItem001", &ShopManager::onExchangeItem001)
        .op("onExchangeItem002", &ShopManager::onExchangeItem002)
        .op("onExchangeItem003", &ShopManager::onExchangeItem003)
        .op("onExchangeItem004", &ShopManager::onExchangeItem004)
        .op("onExchangeItem005", &ShopManager::onExchangeItem005)
        .op("onExchangeItem006", &ShopManager::onExchangeItem006)
        .op("onExchangeDressup001", &ShopManager::onExchangeDressup001)
        .op("onExchangeDressup002", &ShopManager::onExchangeDressup002)
        .op("onExchangeDressup003", &ShopManager::onExchangeDressup003)
        .op("onExchangeDressup004", &ShopManager::onExchangeDressup004)
        .op("OnOrderRightButton", &ShopManager::OnOrderRightButton)
        .op("OnOrderLeftButton", &ShopManager::OnOrderLeftButton)
        .op("OnOrderRepeatRightButton", &ShopManager::OnOrderRepeatRightButton)
        .op("OnOrderRepeatLeftButton", &ShopManager::OnOrderRepeatLeftButton)
        .op("QuitOrderRepeating", &ShopManager::QuitOrderRepeating)
        .op("onExchangeApprovalButton", &ShopManager::onExchangeApprovalButton)
        .op("onCloseConfirmationPopup", &ShopManager::onCloseConfirmationPopup)
        .op("onCloseResultPopup", &ShopManager::onCloseResultPopup)
        .op("onCloseFailurePopup", &ShopManager::onCloseFailurePopup)
        .op("OnChangeDress01", &ShopManager::OnChangeDress01)
        .op("OnChangeDress02", &ShopManager::OnChangeDress02)
        .op("OnChangeDress03", &ShopManager::OnChangeDress03)
        .op("OnChangeDress04", &ShopManager::OnChangeDress04)
        .op("OnChangeDefaultDress", &ShopManager::OnChangeDefaultDress);
    // Only the button handler and the two closing handlers are ops. finished(), which pays the
    // reward, is private and runs only from the video's result callback, so no button can be wired
    // to it directly. _AudioSeManager has no key here; the class passes that handle to
    // soundManager() when it needs the sound manager.
    r.add<ShopAdsReword>("ShopAdsReword")
        .field("_AdsButton", &ShopAdsReword::_AdsButton)
        .field("_DisableCount", &ShopAdsReword::_DisableCount)
        .field("_AdsResult", &ShopAdsReword::_AdsResult)
        .field("_ResultText", &ShopAdsReword::_ResultText)
        .field("_AdsFailed", &ShopAdsReword::_AdsFailed)
        .op("ShowShopAds", &ShopAdsReword::ShowShopAds)
        .op("CloseFailedPopup", &ShopAdsReword::CloseFailedPopup)
        .op("CloseResultPopup", &ShopAdsReword::CloseResultPopup);
    // Registered by name alone: content can place this component but has no key to set and no
    // method to call through this entry.
    r.add<PossessionPtLabel>("PossessionPtLabel");
}

// Covers the ranking screen, a single type whose fields and ops all sit in one chain.
void registerRanking(engine::ComponentRegistry& r) {
    // The tabs follow the numbered pattern too: onShowTabStage01 to onShowTabStage06 are six
    // separate ops, so a seventh tab would need a method and a line of its own. The stage list key
    // is _StageReference here and in ShareConnect, but stageReference in ResultUIManager; the keys
    // are not interchangeable when settings are copied between these components.
    r.add<RankingManager>("RankingManager")
        .field("_StageReference", &RankingManager::_StageReference)
        .field("_StageName", &RankingManager::_StageName)
        .field("_RankingPosition", &RankingManager::_RankingPosition)
        .field("_RankingDisplayName", &RankingManager::_RankingDisplayName)
        .field("_RankingStatValue", &RankingManager::_RankingStatValue)
        .field("_ButtonPoint", &RankingManager::_ButtonPoint)
        .field("_MyScoreStageName", &RankingManager::_MyScoreStageName)
        .field("_MyScoreIcon", &RankingManager::_MyScoreIcon)
        .field("_MyScorePosition", &RankingManager::_MyScorePosition)
        .field("_MyScoreStatValue", &RankingManager::_MyScoreStatValue)
        .field("_UIBackScreen", &RankingManager::_UIBackScreen)
        .field("_UIBackSprite_01", &RankingManager::_UIBackSprite_01)
        .field("_UIBackSprite_02", &RankingManager::_UIBackSprite_02)
        .field("_UIBackSprite_03", &RankingManager::_UIBackSprite_03)
        .field("_LoadingOverLay", &RankingManager::_LoadingOverLay)
        .field("_FailureRequestPopup", &RankingManager::_FailureRequestPopup)
        .field("_UIBackGround", &RankingManager::_UIBackGround)
        .op("onShowTabStage01", &RankingManager::onShowTabStage01)
        .op("onShowTabStage02", &RankingManager::onShowTabStage02)
        .op("onShowTabStage03", &RankingManager::onShowTabStage03)
        .op("onShowTabStage04", &RankingManager::onShowTabStage04)
        .op("onShowTabStage05", &RankingManager::onShowTabStage05)
        .op("onShowTabStage06", &RankingManager::onShowTabStage06)
        .op("OnReconnectToServer", &RankingManager::OnReconnectToServer)
        .op("onCloseFailurePopup", &RankingManager::onCloseFailurePopup);
}

}  // namespace

// The entry point for the whole module. A new component type becomes known to content by being
// added here or in one of the helpers called from here.
void registerServices() {
    // Bound as a reference so that every add below reaches the shared registry; a plain auto would
    // ask for a copy.
    auto& r = engine::ComponentRegistry::instance();
    r.add<AdsReword>("AdsReword")
        .field("_PlacementID", &AdsReword::_PlacementID)
        .field("_TestMode", &AdsReword::_TestMode)
        .op("ShowMovieAd", &AdsReword::ShowMovieAd);
    // This type brings its own registration function, which takes no registry argument, so its
    // keys and ops are not found in this list.
    UserLoginManager::registerType();
    registerResult(r);
    registerShop(r);
    registerRanking(r);
    // The message text and the pending_ flag are working state of a share and get no key. The op
    // name _share keeps its leading underscore, as the method does.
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
