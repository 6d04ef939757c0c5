/*
 * Binds front-end component classes to text names, so that content can create them, fill their
 * fields and trigger their methods without C++ code naming them. One function walks the types and
 * hands each to the shared component registry: a type name first, then pairs of a key and a member
 * pointer, with field for data and op for methods. Some classes are listed in full here, while
 * others keep their list in their own registerType. The work is only the recording of names; no
 * component is created and no bound method is called during it.
 */
#include "frontend/FrontendRegistration.hpp"

#include "frontend/BlackFadeManager.hpp"
#include "frontend/FadeObjManager.hpp"
#include "frontend/GameInitializer.hpp"
#include "frontend/ItemSelect.hpp"
#include "frontend/OpMovieManager.hpp"
#include "frontend/PictureBookUIManager.hpp"
#include "frontend/PopupHedeManager.hpp"
#include "frontend/Pulse.hpp"
#include "frontend/RecipeTransition.hpp"
#include "frontend/SceneTransition.hpp"
#include "frontend/ShortAnimeInitializer.hpp"
#include "frontend/SortieHelpPopup.hpp"
#include "frontend/SpotlightLayout.hpp"
#include "frontend/StageSelectManager.hpp"
#include "frontend/TitlePlayerDressup.hpp"
#include "frontend/TutorialEnd.hpp"
#include "frontend/TutorialUIManager.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

// Each key in this function is spelled exactly like the member it binds, and each type name like
// its class. The compiler checks only the pointer half of a pair: renaming a member breaks the
// build here, but a misspelt key compiles and is then a different name from the one content uses.
// When a member is renamed, keep the old key or change the content along with it. A new member
// stays unknown to content until it gets its own line.
void registerFrontend() {
    // The registry is a single shared instance, held by reference so that the additions land in it
    // and not in a copy. ItemSelect::registerType and OpMovieManager::registerType reach the same
    // instance by themselves, which is why the calls further down pass nothing.
    auto& r = engine::ComponentRegistry::instance();
    // One statement describes one type: add opens it and the chained calls attach to it until the
    // semicolon. A line moved past that semicolon would end up under another type. Keys belong to
    // their type, so TransitionTitleScene can appear here and again under TutorialUIManager, each
    // bound to its own class's method. The PlaySe methods are ops of this type as well, so content
    // reaches them through a SceneTransition component.
    r.add<SceneTransition>("SceneTransition")
        .field("_TransitionTime", &SceneTransition::_TransitionTime)
        .op("TransitionIntoScene", &SceneTransition::TransitionIntoScene)
        .op("TransitionTitleScene", &SceneTransition::TransitionTitleScene)
        .op("TransitionStageSelectScene", &SceneTransition::TransitionStageSelectScene)
        .op("TransitionShopScene", &SceneTransition::TransitionShopScene)
        .op("TransitionRankingScene", &SceneTransition::TransitionRankingScene)
        .op("TransitionPictureBookScene", &SceneTransition::TransitionPictureBookScene)
        .op("TransitionResultScene", &SceneTransition::TransitionResultScene)
        .op("TransitionShortAnimeScene", &SceneTransition::TransitionShortAnimeScene)
        .op("TransitionInGameScene", &SceneTransition::TransitionInGameScene)
        .op("TransitionTutorial", &SceneTransition::TransitionTutorial)
        .op("PlaySeCancel", &SceneTransition::PlaySeCancel)
        .op("PlaySeCommon", &SceneTransition::PlaySeCommon)
        .op("PlaySeDecision", &SceneTransition::PlaySeDecision)
        .op("PlaySeUIBeep", &SceneTransition::PlaySeUIBeep)
        .op("PlaySeUIEggPad", &SceneTransition::PlaySeUIEggPad)
        .op("PlaySeUICursor", &SceneTransition::PlaySeUICursor);
    // FadeOut has two kinds of caller: content through this key, and OpMovieManager::SkipOpMovie
    // directly, with no arguments. A change to its signature has to suit both.
    r.add<BlackFadeManager>("BlackFadeManager")
        .field("_FadeTime", &BlackFadeManager::_FadeTime)
        .op("FadeIn", &BlackFadeManager::FadeIn)
        .op("FadeOut", &BlackFadeManager::FadeOut)
        .op("TransitionInGameForTitle", &BlackFadeManager::TransitionInGameForTitle)
        .op("TransitionInGameForStageSelect", &BlackFadeManager::TransitionInGameForStageSelect);
    // The Event prefix is part of the key, as it is part of the method name. Loading the shop
    // scene and destroying the object are two separate ops, each bound to its own method.
    r.add<RecipeTransition>("RecipeTransition")
        .field("_DontDestroyObj", &RecipeTransition::_DontDestroyObj)
        .field("_Animator", &RecipeTransition::_Animator)
        .op("OnTransitionAnimation", &RecipeTransition::OnTransitionAnimation)
        .op("PlaySeEggAnimation", &RecipeTransition::PlaySeEggAnimation)
        .op("EventLoadShopScene", &RecipeTransition::EventLoadShopScene)
        .op("EventDestroyObj", &RecipeTransition::EventDestroyObj);
    // Both fields are read only in onCreate, so a value from content has to be in place before
    // that runs; a later change has no effect. Content that leaves out devBuildFlag gets its
    // default, true, which keeps the log on. InitializeAudioLevel runs from onCreate anyway, and
    // the op lets content run it again.
    r.add<GameInitializer>("GameInitializer")
        .field("_PlacementID", &GameInitializer::_PlacementID)
        .field("devBuildFlag", &GameInitializer::devBuildFlag)
        .op("InitializeAudioLevel", &GameInitializer::InitializeAudioLevel);
    // From here to PopupHedeManager the classes bring their own lists. To expose a new member of
    // one of them, edit its registerType, not this function. A class listed here must not lose its
    // call, since its list has no effect until registerType runs.
    OpMovieManager::registerType();
    TitlePlayerDressup::registerType();
    StageSelectManager::registerType();
    // ItemSelect opens and closes popups through its _PopupHedeManager field, so a scene that uses
    // that link needs both types registered.
    ItemSelect::registerType();
    SortieHelpPopup::registerType();
    ShortAnimeInitializer::registerType();
    PopupHedeManager::registerType();
    // This type has fields only. With no op bound, content can configure it but has no method to
    // trigger by name.
    r.add<FadeObjManager>("FadeObjManager")
        .field("_Bg_Front", &FadeObjManager::_Bg_Front)
        .field("_Bg_Back", &FadeObjManager::_Bg_Back);
    // The largest list, and the one where a copied line is easiest to get wrong: a key left over
    // from the line above still compiles if the two members have the same type. The order of lines
    // carries no meaning, as with _Ene103ChildrenObj standing before _Ene102ChildrenObj; what
    // counts is that key and pointer agree within a line. The OnEneButtonID ops cover 001 to 012,
    // 101 to 103 and 301, one method each, so another number needs both a method and a line.
    r.add<PictureBookUIManager>("PictureBookUIManager")
        .field("_SetButton_On", &PictureBookUIManager::_SetButton_On)
        .field("_SetButton_Off", &PictureBookUIManager::_SetButton_Off)
        .field("_ViewArea", &PictureBookUIManager::_ViewArea)
        .field("_EneZakoLockObj", &PictureBookUIManager::_EneZakoLockObj)
        .field("_EneBossLockObj", &PictureBookUIManager::_EneBossLockObj)
        .field("_EneRareLockObj", &PictureBookUIManager::_EneRareLockObj)
        .field("_EneZakoPictureColor", &PictureBookUIManager::_EneZakoPictureColor)
        .field("_EneBossPictureColor", &PictureBookUIManager::_EneBossPictureColor)
        .field("_EneRarePictureColor", &PictureBookUIManager::_EneRarePictureColor)
        .field("_Popup", &PictureBookUIManager::_Popup)
        .field("_StampObj", &PictureBookUIManager::_StampObj)
        .field("_SubjugationDetail", &PictureBookUIManager::_SubjugationDetail)
        .field("_Ene004ChildrenObj", &PictureBookUIManager::_Ene004ChildrenObj)
        .field("_Ene008ChildrenObj", &PictureBookUIManager::_Ene008ChildrenObj)
        .field("_Ene101ChildrenObj", &PictureBookUIManager::_Ene101ChildrenObj)
        .field("_Ene103ChildrenObj", &PictureBookUIManager::_Ene103ChildrenObj)
        .field("_Ene102ChildrenObj", &PictureBookUIManager::_Ene102ChildrenObj)
        .field("_Ene301ChildrenObj", &PictureBookUIManager::_Ene301ChildrenObj)
        .field("_DefeatMask", &PictureBookUIManager::_DefeatMask)
        .field("_CharaImage", &PictureBookUIManager::_CharaImage)
        .field("_CharaNameText", &PictureBookUIManager::_CharaNameText)
        .field("_DefeatText", &PictureBookUIManager::_DefeatText)
        .field("_DetailText", &PictureBookUIManager::_DetailText)
        .field("_DescriptionText", &PictureBookUIManager::_DescriptionText)
        .field("_CharaAnimator", &PictureBookUIManager::_CharaAnimator)
        .field("_CharaSprites", &PictureBookUIManager::_CharaSprites)
        .field("_EneZakoSprites", &PictureBookUIManager::_EneZakoSprites)
        .field("_EneBossSprites", &PictureBookUIManager::_EneBossSprites)
        .field("_EneRareSprites", &PictureBookUIManager::_EneRareSprites)
        .field("_PlayerCostumeSprites", &PictureBookUIManager::_PlayerCostumeSprites)
        .field("_EnemyEntries", &PictureBookUIManager::_EnemyEntries)
        .field("_PlayerEntries", &PictureBookUIManager::_PlayerEntries)
        .op("EneUnLock", &PictureBookUIManager::EneUnLock)
        .op("DisableAllTabs", &PictureBookUIManager::DisableAllTabs)
        .op("OnTabButton00", &PictureBookUIManager::OnTabButton00)
        .op("OnTabButton01", &PictureBookUIManager::OnTabButton01)
        .op("OnTabButton02", &PictureBookUIManager::OnTabButton02)
        .op("OnEneButtonID001", &PictureBookUIManager::OnEneButtonID001)
        .op("OnEneButtonID002", &PictureBookUIManager::OnEneButtonID002)
        .op("OnEneButtonID003", &PictureBookUIManager::OnEneButtonID003)
        .op("OnEneButtonID004", &PictureBookUIManager::OnEneButtonID004)
        .op("OnEneButtonID005", &PictureBookUIManager::OnEneButtonID005)
        .op("OnEneButtonID006", &PictureBookUIManager::OnEneButtonID006)
        .op("OnEneButtonID007", &PictureBookUIManager::OnEneButtonID007)
        .op("OnEneButtonID008", &PictureBookUIManager::OnEneButtonID008)
        .op("OnEneButtonID009", &PictureBookUIManager::OnEneButtonID009)
        .op("OnEneButtonID010", &PictureBookUIManager::OnEneButtonID010)
        .op("OnEneButtonID011", &PictureBookUIManager::OnEneButtonID011)
        .op("OnEneButtonID012", &PictureBookUIManager::OnEneButtonID012)
        .op("OnEneButtonID101", &PictureBookUIManager::OnEneButtonID101)
        .op("OnEneButtonID102", &PictureBookUIManager::OnEneButtonID102)
        .op("OnEneButtonID103", &PictureBookUIManager::OnEneButtonID103)
        .op("OnEneButtonID301", &PictureBookUIManager::OnEneButtonID301)
        .op("OnPlayerButton00", &PictureBookUIManager::OnPlayerButton00)
        .op("OnPlayerButton01", &PictureBookUIManager::OnPlayerButton01)
        .op("OnPlayerButton02", &PictureBookUIManager::OnPlayerButton02)
        .op("OnClosePopup", &PictureBookUIManager::OnClosePopup);
    // OnBtn is a field in spite of its prefix, while OnFocusTap is an op, so the kind of a member
    // has to be read from the call and not from its name. Case counts too: onNextWave starts with
    // a small letter in the class and therefore in the key.
    r.add<TutorialUIManager>("TutorialUIManager")
        .field("_PixelCamera", &TutorialUIManager::_PixelCamera)
        .field("_FocusObj", &TutorialUIManager::_FocusObj)
        .field("_FocusUI", &TutorialUIManager::_FocusUI)
        .field("_RootObj", &TutorialUIManager::_RootObj)
        .field("_UnMaskArea", &TutorialUIManager::_UnMaskArea)
        .field("_RootText", &TutorialUIManager::_RootText)
        .field("_SubText", &TutorialUIManager::_SubText)
        .field("_TutorialText", &TutorialUIManager::_TutorialText)
        .field("_FocusObjRig", &TutorialUIManager::_FocusObjRig)
        .field("_TimelinePlayer", &TutorialUIManager::_TimelinePlayer)
        .field("_ActiveBtn", &TutorialUIManager::_ActiveBtn)
        .field("_MoveStick", &TutorialUIManager::_MoveStick)
        .field("_BlowStick", &TutorialUIManager::_BlowStick)
        .field("_ChargeShotBtn", &TutorialUIManager::_ChargeShotBtn)
        .field("_ChargeShotEne", &TutorialUIManager::_ChargeShotEne)
        .field("_CutinBtn", &TutorialUIManager::_CutinBtn)
        .field("_DisplayItem", &TutorialUIManager::_DisplayItem)
        .field("_SortieDisable", &TutorialUIManager::_SortieDisable)
        .field("_ShootGageUp", &TutorialUIManager::_ShootGageUp)
        .field("_Ammunition", &TutorialUIManager::_Ammunition)
        .field("_BulletGageColor", &TutorialUIManager::_BulletGageColor)
        .field("_BlackFadeManager", &TutorialUIManager::_BlackFadeManager)
        .field("OnBtn", &TutorialUIManager::OnBtn)
        .field("_UIBackGround", &TutorialUIManager::_UIBackGround)
        .field("_PausePopup", &TutorialUIManager::_PausePopup)
        .op("WaveSignal01", &TutorialUIManager::WaveSignal01)
        .op("WaveSignal01_01", &TutorialUIManager::WaveSignal01_01)
        .op("WaveSignal01_02", &TutorialUIManager::WaveSignal01_02)
        .op("WaveSignal02", &TutorialUIManager::WaveSignal02)
        .op("WaveSignal03", &TutorialUIManager::WaveSignal03)
        .op("WaveSignal04", &TutorialUIManager::WaveSignal04)
        .op("onNextWave", &TutorialUIManager::onNextWave)
        .op("OnFocusTap", &TutorialUIManager::OnFocusTap)
        .op("Wave04Clear", &TutorialUIManager::Wave04Clear)
        .op("TransitionTitleScene", &TutorialUIManager::TransitionTitleScene)
        .op("PauseOn", &TutorialUIManager::PauseOn)
        .op("PauseOff", &TutorialUIManager::PauseOff);
    // Both fields hang on the one add call, in the same way as the longer chains.
    r.add<SpotlightLayout>("SpotlightLayout").field("_Hole", &SpotlightLayout::_Hole).field("_Panels", &SpotlightLayout::_Panels);
    // ShowTutorialEndPopup and CloseTutorialEndPopup are bound separately, so content can attach
    // opening and closing to different triggers.
    r.add<TutorialEnd>("TutorialEnd")
        .field("_LoadingOverLay", &TutorialEnd::_LoadingOverLay)
        .field("_TutorialEndPopup", &TutorialEnd::_TutorialEndPopup)
        .field("_PopupBackground", &TutorialEnd::_PopupBackground)
        .field("_LogoAnimator", &TutorialEnd::_LogoAnimator)
        .op("ShowTutorialEndPopup", &TutorialEnd::ShowTutorialEndPopup)
        .op("CloseTutorialEndPopup", &TutorialEnd::CloseTutorialEndPopup);
    // The last type has no ops either; its scale and seconds are all that content can set.
    r.add<Pulse>("Pulse").field("_Scale", &Pulse::_Scale).field("_Seconds", &Pulse::_Seconds);
}

}  // namespace game
