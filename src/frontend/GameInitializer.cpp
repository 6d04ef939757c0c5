/*
 * Prepares the process at start-up and turns stored volume steps into category volumes. The log
 * switch comes first, so the later steps already run under it; services that are absent are
 * skipped.
 */
#include "frontend/GameInitializer.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Analytics.hpp"
#include "state/SaveData.hpp"

namespace game {
namespace {

// Cuts to one decimal without rounding: 0.6 becomes "0.600000" and then "0.6".
std::string volumeText(float v) {
    std::string t = std::to_string(v);
    return t.substr(0, t.find('.') + 2);
}

}  // namespace

std::optional<float> GameInitializer::volumeOfStep(int step) {
    if (step < 0 || step > 5) return std::nullopt;
    return static_cast<float>(step) * 0.2f;
}

void GameInitializer::onCreate() {
    if (!devBuildFlag) engine::Log::setEnabled(false);
    world().time().setTargetFrameRate(60);
    if (auto* ads = world().service<services::AdService>()) ads->initialise(_PlacementID, devBuildFlag);
    InitializeAudioLevel();
    if (auto* analytics = world().service<services::Analytics>()) analytics->gameStart();
}

void GameInitializer::InitializeAudioLevel() {
    const SaveData save = SaveData::of(world());
    // While newGame is 0, each call puts both steps back to 5. This precedes the reads below, so a
    // first run gets 5 × 0.2 = 1.0.
    if (save.newGame().get() == 0) {
        save.bgmLevel().set(kStartVolumeStep);
        save.seLevel().set(kStartVolumeStep);
    }
    auto* audio = world().service<engine::AudioEngine>();
    if (!audio) return;
    // A step outside 0 to 5 leaves the category's volume as it was.
    if (const auto v = volumeOfStep(save.bgmLevel().get())) audio->setCategoryVolume("BGM", *v);
    if (const auto v = volumeOfStep(save.seLevel().get())) audio->setCategoryVolume("SE", *v);
    engine::Log::info("BGM音量値：" + volumeText(audio->categoryVolume("BGM")));
    engine::Log::info("SE音量値：" + volumeText(audio->categoryVolume("SE")));
}

}  // namespace game
