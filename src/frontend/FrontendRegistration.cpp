#include "frontend/FrontendRegistration.hpp"

#include "frontend/BlackFadeManager.hpp"
#include "frontend/FadeObjManager.hpp"
#include "frontend/GameInitializer.hpp"
#include "frontend/ItemSelect.hpp"
#include "frontend/OpMovieManager.hpp"
#include "frontend/PopupHedeManager.hpp"
#include "frontend/ShortAnimeInitializer.hpp"
#include "frontend/SortieHelpPopup.hpp"
#include "frontend/StageSelectManager.hpp"
#include "frontend/TitlePlayerDressup.hpp"
#include "frontend/RecipeTransition.hpp"
#include "frontend/SceneTransition.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace game {

void registerFrontend() {
    auto& r = engine::ComponentRegistry::instance();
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
    r.add<BlackFadeManager>("BlackFadeManager")
        .field("_FadeTime", &BlackFadeManager::_FadeTime)
        .op("FadeIn", &BlackFadeManager::FadeIn)
        .op("FadeOut", &BlackFadeManager::FadeOut)
        .op("TransitionInGameForTitle", &BlackFadeManager::TransitionInGameForTitle)
        .op("TransitionInGameForStageSelect", &BlackFadeManager::TransitionInGameForStageSelect);
    r.add<RecipeTransition>("RecipeTransition")
        .field("_DontDestroyObj", &RecipeTransition::_DontDestroyObj)
        .field("_Animator", &RecipeTransition::_Animator)
        .op("OnTransitionAnimation", &RecipeTransition::OnTransitionAnimation)
        .op("PlaySeEggAnimation", &RecipeTransition::PlaySeEggAnimation)
        .op("EventLoadShopScene", &RecipeTransition::EventLoadShopScene)
        .op("EventDestroyObj", &RecipeTransition::EventDestroyObj);
    r.add<GameInitializer>("GameInitializer")
        .field("_PlacementID", &GameInitializer::_PlacementID)
        .field("devBuildFlag", &GameInitializer::devBuildFlag)
        .op("InitializeAudioLevel", &GameInitializer::InitializeAudioLevel);
    OpMovieManager::registerType();
    TitlePlayerDressup::registerType();
    StageSelectManager::registerType();
    ItemSelect::registerType();
    SortieHelpPopup::registerType();
    ShortAnimeInitializer::registerType();
    PopupHedeManager::registerType();
    r.add<FadeObjManager>("FadeObjManager")
        .field("_Bg_Front", &FadeObjManager::_Bg_Front)
        .field("_Bg_Back", &FadeObjManager::_Bg_Back);
}

}  // namespace game
