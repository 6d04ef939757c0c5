#include "audio/AudioRegistration.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioSeManager.hpp"
#include "audio/ObjAudioConfig.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace game {

void registerAudio() {
    auto& r = engine::ComponentRegistry::instance();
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
    r.add<ObjAudioConfig>("ObjAudioConfig");
    AudioBgmManager::registerStatics();
    AudioSeManager::registerStatics();
}

}  // namespace game
