/*
 * Enters the audio components in the engine's component registry under text names, together with
 * the operations and fields that can be reached by name. Each entry pairs a string with a member
 * pointer: the compiler checks the pointer, but nothing here checks the string. The two managers
 * also register static state, which belongs to the class and not to one component. It has to run
 * before anything asks the registry for these names.
 */
#include "audio/AudioRegistration.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioSeManager.hpp"
#include "audio/ObjAudioConfig.hpp"
#include "audio/OptionPopupController.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

// Renaming a C++ member changes only the pointer side of its entry. The string is what users of
// the registry know, so changing it breaks whoever still asks for the old name, without a compile
// error.
void registerAudio() {
    // Held by reference: the entries must land in the shared registry, not in a local copy.
    auto& r = engine::ComponentRegistry::instance();
    // The operations are the methods without parameters. SequencerEventCallback() is absent
    // because it needs the event text and is reached through the callback that start() sets. The
    // playback handles are not registered as fields either; they are filled while the game runs.
    r.add<AudioBgmManager>("AudioBgmManager")
        .op("PlayOutOpBgm", &AudioBgmManager::PlayOutOpBgm)
        .op("PlayOutTitleBgm", &AudioBgmManager::PlayOutTitleBgm)
        .op("PlayOutStageSelectBgm", &AudioBgmManager::PlayOutStageSelectBgm)
        .op("PlayOutShopBgm", &AudioBgmManager::PlayOutShopBgm)
        .op("PlayOutPictureBookBgm", &AudioBgmManager::PlayOutPictureBookBgm)
        .op("PlayOutRankingBgm", &AudioBgmManager::PlayOutRankingBgm)
        .op("PlayInTutorial", &AudioBgmManager::PlayInTutorial)
        .op("PlayInResult1Bgm", &AudioBgmManager::PlayInResult1Bgm)
        .op("PlayInResult2Bgm", &AudioBgmManager::PlayInResult2Bgm)
        .op("PlayInNewRecordMe", &AudioBgmManager::PlayInNewRecordMe)
        .op("StopBgm", &AudioBgmManager::StopBgm)
        .op("StopStageBgm", &AudioBgmManager::StopStageBgm)
        .op("PauseBgm", &AudioBgmManager::PauseBgm)
        .op("ResumeBgm", &AudioBgmManager::ResumeBgm)
        .op("PlayInStageBgm", &AudioBgmManager::PlayInStageBgm)
        .op("PlayInBossBgm", &AudioBgmManager::PlayInBossBgm)
        .op("PlayInTkgBgm", &AudioBgmManager::PlayInTkgBgm)
        .op("StopInTkgBgm", &AudioBgmManager::StopInTkgBgm)
        .op("PlayInStarBgm", &AudioBgmManager::PlayInStarBgm)
        .op("StopInStarBgm", &AudioBgmManager::StopInStarBgm)
        .op("ActiveBGM", &AudioBgmManager::ActiveBGM);
    // Operations only, with no fields. The music manager does not go through these names: it finds
    // the sound manager by SeInstance() and drives its CuePlayer directly.
    r.add<AudioSeManager>("AudioSeManager")
        .op("PlaySeUICommon", &AudioSeManager::PlaySeUICommon)
        .op("PlaySeUIDecision", &AudioSeManager::PlaySeUIDecision)
        .op("PlaySeUICancel", &AudioSeManager::PlaySeUICancel)
        .op("PlaySeUIBeep", &AudioSeManager::PlaySeUIBeep)
        .op("PlaySeUIEggPad", &AudioSeManager::PlaySeUIEggPad)
        .op("PlaySeUICursor", &AudioSeManager::PlaySeUICursor)
        .op("PlaySeUIEnable", &AudioSeManager::PlaySeUIEnable)
        .op("PlaySeInCutInEffect", &AudioSeManager::PlaySeInCutInEffect)
        .op("PlaySeInGetStar", &AudioSeManager::PlaySeInGetStar)
        .op("PlaySeInGetHeart", &AudioSeManager::PlaySeInGetHeart)
        .op("PlaySeInGetShield", &AudioSeManager::PlaySeInGetShield)
        .op("PlaySeInGetParotorin", &AudioSeManager::PlaySeInGetParotorin)
        .op("PlaySeInGameFinish", &AudioSeManager::PlaySeInGameFinish);
    // Known by its type name alone: no field or operation of it can be reached through this entry.
    r.add<ObjAudioConfig>("ObjAudioConfig");
    // Gives the static holder of the persistent music object the name
    // "AudioBgmManager._BgmInstance". It is shared by all components of the class, so it is not
    // part of the add() chain above.
    AudioBgmManager::registerStatics();
    AudioSeManager::registerStatics();
    // The only entry here with fields as well as operations; each member listed must stay
    // accessible from this function. An entry carries no argument, so numbered choices have a
    // method each: choice 3 of the dress-up is onChangeDressup03. One more choice needs both a new
    // method and a new line here. Tabs run from 00 to 05 and dress-ups from 00 to 07, while the
    // staff entries start at 01. Capitals are not uniform (onOpenPopup, but OnUserIdToClipboard),
    // so copy the spelling exactly.
    r.add<OptionPopupController>("OptionPopupController")
        .field("_Root", &OptionPopupController::_Root)
        .field("_ShowList", &OptionPopupController::_ShowList)
        .field("_HideList", &OptionPopupController::_HideList)
        .field("_UserStatus", &OptionPopupController::_UserStatus)
        .field("_ItemText", &OptionPopupController::_ItemText)
        .field("_DressupButton", &OptionPopupController::_DressupButton)
        .field("_DressupColor", &OptionPopupController::_DressupColor)
        .field("_ActiveDressupArt", &OptionPopupController::_ActiveDressupArt)
        .field("_UserIDStatus", &OptionPopupController::_UserIDStatus)
        .field("_AudioLevelGage_Bgm", &OptionPopupController::_AudioLevelGage_Bgm)
        .field("_AudioLevelGage_Se", &OptionPopupController::_AudioLevelGage_Se)
        .field("_AudioLevelUI", &OptionPopupController::_AudioLevelUI)
        .op("onOpenPopup", &OptionPopupController::onOpenPopup)
        .op("onClosePopup", &OptionPopupController::onClosePopup)
        .op("onTabList00", &OptionPopupController::onTabList00)
        .op("onTabList01", &OptionPopupController::onTabList01)
        .op("onTabList02", &OptionPopupController::onTabList02)
        .op("onTabList03", &OptionPopupController::onTabList03)
        .op("onTabList04", &OptionPopupController::onTabList04)
        .op("onTabList05", &OptionPopupController::onTabList05)
        .op("OnUserIdToClipboard", &OptionPopupController::OnUserIdToClipboard)
        .op("onChangeDressup00", &OptionPopupController::onChangeDressup00)
        .op("onChangeDressup01", &OptionPopupController::onChangeDressup01)
        .op("onChangeDressup02", &OptionPopupController::onChangeDressup02)
        .op("onChangeDressup03", &OptionPopupController::onChangeDressup03)
        .op("onChangeDressup04", &OptionPopupController::onChangeDressup04)
        .op("onChangeDressup05", &OptionPopupController::onChangeDressup05)
        .op("onChangeDressup06", &OptionPopupController::onChangeDressup06)
        .op("onChangeDressup07", &OptionPopupController::onChangeDressup07)
        .op("DefaultAudioLevel", &OptionPopupController::DefaultAudioLevel)
        .op("onBgmLevelUp", &OptionPopupController::onBgmLevelUp)
        .op("onBgmLevelDown", &OptionPopupController::onBgmLevelDown)
        .op("onSeLevelUp", &OptionPopupController::onSeLevelUp)
        .op("onSeLevelDown", &OptionPopupController::onSeLevelDown)
        .op("onOpenBrowse", &OptionPopupController::onOpenBrowse)
        .op("onOpenStaff01", &OptionPopupController::onOpenStaff01)
        .op("onOpenStaff02", &OptionPopupController::onOpenStaff02)
        .op("onOpenStaff03", &OptionPopupController::onOpenStaff03)
        .op("onOpenStaff04", &OptionPopupController::onOpenStaff04);
}

}  // namespace game
