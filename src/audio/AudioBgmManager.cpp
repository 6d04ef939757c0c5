/*
 * Plays music by cue name through the CuePlayer on its own object and keeps the handles of the
 * three themes that can overlap in a battle: stage or boss, DJ and star. A theme that starts or
 * stops asks the engine for the state of the others, then plays a pause or resume cue so that the
 * right one is heard. onCreate() must adopt the object before start() connects the engine's
 * sequence events, whose numbers are passed on to the sound-effect player. A missing player or
 * engine makes the calls do nothing or fall back to a default answer.
 */
#include "audio/AudioBgmManager.hpp"

#include <charconv>
#include <string_view>
#include <vector>

#include "audio/AudioSeManager.hpp"
#include "audio/StageCueNames.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "state/KindCatalogue.hpp"
#include "state/SortieRecord.hpp"

namespace game {
namespace {

// Read afresh at each call, so the pause and resume cues follow the sortie's present stage, not
// the one whose music was started.
int stageIndex() { return SortieRecord::current().stageIndex; }

// Empty fields are kept, so positions stay fixed: "a\t\tb" gives "a", "" and "b", and an empty
// text gives one empty field. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> splitAtTabs(std::string_view s) {
    std::vector<std::string_view> fields;
    for (std::size_t begin = 0;;) {
        const std::size_t tab = s.find('\t', begin);
        fields.push_back(s.substr(begin, tab == std::string_view::npos ? std::string_view::npos : tab - begin));
        if (tab == std::string_view::npos) return fields;
        begin = tab + 1;
    }
}

const char* trueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

AudioBgmManager* AudioBgmManager::instance() {
    engine::GameObject* o = BgmInstance();
    return o ? o->get<AudioBgmManager>() : nullptr;
}

void AudioBgmManager::registerStatics() { _BgmInstance.registerStatic("AudioBgmManager._BgmInstance"); }

void AudioBgmManager::onCreate() {
    // A copy that is not adopted leaves here with isInstance_ false and no player: its play calls
    // are silent, and its start() and onDestroy() leave the engine's callback to the adopted
    // instance.
    if (!_BgmInstance.adopt(gameObject())) return;
    isInstance_ = true;
    _AudioPlayer = get<engine::CuePlayer>();
    if (!_AudioPlayer) engine::Log::error("AudioBgmManager \"" + gameObject().path() + "\" has no CuePlayer");
}

void AudioBgmManager::start() {
    if (!isInstance_) return;
    if (engine::AudioEngine* a = audio()) {
        // The callback can outlive this component, so it captures a handle and looks it up at each
        // event; a captured this could dangle.
        const engine::ComponentHandle<AudioBgmManager> self(gameObject().handle(), this);
        a->setSequenceEventCallback(
            [self](const std::string& event) {
                if (AudioBgmManager* m = self.get()) m->SequencerEventCallback(event);
            },
            "\t");
    }
    // Looked up once. If it is not there now, the handle stays empty and later sequence events are
    // parsed but drive nothing.
    engine::GameObject* se = AudioSeManager::SeInstance();
    engine::CuePlayer* player = se ? se->get<engine::CuePlayer>() : nullptr;
    if (player) _AudioSeManager = engine::ComponentHandle<engine::CuePlayer>(se->handle(), player);
    else engine::Log::error("AudioBgmManager: no sound-effect manager with a CuePlayer");
}

void AudioBgmManager::onDestroy() {
    // The callback holds only a handle, but the engine should not keep calling into a gone scene.
    if (isInstance_)
        if (engine::AudioEngine* a = audio()) a->setSequenceEventCallback({}, "\t");
}

// For "a\tb\tc\td\t0.5" the control is set to 0.5. Fields after the fifth are ignored; a malformed
// event is logged and leaves the control as it was.
void AudioBgmManager::SequencerEventCallback(const std::string& eventParamsString) {
    const auto fields = splitAtTabs(eventParamsString);
    if (fields.size() < 5) {
        engine::Log::error("sequence event with fewer than five fields: \"" + eventParamsString + "\"");
        return;
    }
    const std::string_view number = fields[4];
    float value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars stops at the first character it cannot use, so the end is checked too: "0.5x"
    // reads 0.5 but is refused. An empty field or a leading space fails through ec.
    if (ec != std::errc() || end != number.data() + number.size()) {
        engine::Log::error("sequence event whose fifth field is not a number: \"" + eventParamsString + "\"");
        return;
    }
    if (engine::CuePlayer* se = _AudioSeManager.get()) se->setControl(kCutInControl, value);
}

// These screen cues and jingles drop their handles, so StopStageBgm() and the hand-over between
// battle themes do not know of them.
void AudioBgmManager::PlayOutOpBgm() { play("BGM_Out_OP"); }
void AudioBgmManager::PlayOutTitleBgm() { play("BGM_Out_Title"); }
void AudioBgmManager::PlayOutStageSelectBgm() { play("BGM_Out_StageSelect"); }
void AudioBgmManager::PlayOutShopBgm() { play("BGM_Out_Shop"); }
void AudioBgmManager::PlayOutPictureBookBgm() { play("BGM_Out_PictureBook"); }
void AudioBgmManager::PlayOutRankingBgm() { play("BGM_Out_Ranking"); }
void AudioBgmManager::PlayInTutorial() { play("BGM_In_Tutorial"); }
void AudioBgmManager::PlayInResult1Bgm() { play("BGM_In_Result_A"); }
void AudioBgmManager::PlayInResult2Bgm() { play("BGM_In_Result_B"); }
void AudioBgmManager::PlayInNewRecordMe() { play("ME_In_NewRecord"); }

// Goes through the player rather than a handle, so it is not tied to the stage slot. The stored
// handles stay as they are; later calls ask the engine for their state.
void AudioBgmManager::StopBgm() {
    if (_AudioPlayer) _AudioPlayer->stop();
}

void AudioBgmManager::StopStageBgm() {
    if (engine::AudioEngine* a = audio()) a->stop(_PlaybackBgmDefault);
}

// Pausing plays a cue chosen by stage and never touches the stage handle directly; ResumeBgm()
// plays its counterpart.
void AudioBgmManager::PauseBgm() { play(StageCueNames::numbered("PauseFadeOut_", stageIndex())); }

void AudioBgmManager::ResumeBgm() { play(StageCueNames::numbered("ResumeFadeIn_", stageIndex())); }

// Only a handle reported as Removed is replaced, so a repeated call does not start a second copy.
void AudioBgmManager::PlayInStageBgm() {
    // The short animation may have started it already; it carries on into the battle.
    if (status(_PlaybackBgmDefault) == engine::CueStatus::Removed)
        _PlaybackBgmDefault = play(StageCueNames::stageMusic(stageIndex()));
}

// No content service, no record and no theme for the stage all give an empty name, which
// PlayInBossBgm() takes as leaving the stage slot alone.
std::string AudioBgmManager::bossTheme(int stage) const {
    auto* content = world().service<engine::ContentLibrary>();
    const auto kinds = content ? content->asset("record", "Kinds").as<KindCatalogue>() : nullptr;
    const engine::CueRef* theme = kinds ? kinds->bossTheme(stage) : nullptr;
    return theme ? theme->name : std::string();
}

// The boss theme takes over the stage music's handle, so StopStageBgm() and the star theme's
// checks then act on the boss theme.
void AudioBgmManager::PlayInBossBgm() {
    if (const std::string theme = bossTheme(stageIndex()); !theme.empty()) _PlaybackBgmDefault = play(theme);
    // The star theme keeps the foreground: whatever is now in the stage slot is paused at once.
    if (status(_PlaybackBgmStar) == engine::CueStatus::Playing)
        if (engine::AudioEngine* a = audio()) a->pause(_PlaybackBgmDefault);
}

void AudioBgmManager::PlayInTkgBgm() {
    _PlaybackBgmTkg = play("BGM_In_ThemeTKG");
    if (status(_PlaybackBgmStar) == engine::CueStatus::Playing) play("PauseShortOut_Tkg");
}

// The stage music returns only when the star theme is gone too. If the star ended first,
// StopInStarBgm() has brought back the DJ theme, and this call then resumes the stage.
void AudioBgmManager::StopInTkgBgm() {
    if (engine::AudioEngine* a = audio()) a->stop(_PlaybackBgmTkg);
    if (status(_PlaybackBgmStar) == engine::CueStatus::Removed) ResumeBgm();
    engine::Log::info("StopInTkgBgm");
}

void AudioBgmManager::PlayInStarBgm() {
    _PlaybackBgmStar = play("BGM_In_Star");
    // Music already paused, such as a boss theme begun under an earlier star, is not sent the
    // pause cue again.
    if (!isPaused(_PlaybackBgmDefault)) play(StageCueNames::numbered("PauseShortOut_", stageIndex()));
    if (status(_PlaybackBgmTkg) == engine::CueStatus::Playing) play("PauseShortOut_Tkg");
}

void AudioBgmManager::StopInStarBgm() {
    if (engine::AudioEngine* a = audio()) a->stop(_PlaybackBgmStar);
    // With the DJ theme gone the stage music comes back; otherwise the DJ theme does, and the
    // stage waits for StopInTkgBgm().
    if (status(_PlaybackBgmTkg) == engine::CueStatus::Removed) ResumeBgm();
    else play("ResumeFadeIn_Tkg");
}

void AudioBgmManager::ActiveBGM() {
    engine::Log::info("----------現在のBGM再生状態----------");
    engine::Log::info(std::string("ステージBGM：") + engine::cueStatusName(status(_PlaybackBgmDefault)));
    engine::Log::info(std::string("DJ TKGのBGM：") + engine::cueStatusName(status(_PlaybackBgmTkg)));
    engine::Log::info(std::string("無敵状態のBGM：") + engine::cueStatusName(status(_PlaybackBgmStar)));
    engine::Log::info("----------現在のBGM停止状態----------");
    engine::Log::info(std::string("ステージBGM：") + trueFalse(isPaused(_PlaybackBgmDefault)));
    engine::Log::info(std::string("DJ TKGのBGM：") + trueFalse(isPaused(_PlaybackBgmTkg)));
    engine::Log::info(std::string("無敵状態のBGM：") + trueFalse(isPaused(_PlaybackBgmStar)));
}

// Without a player the result is a default handle, which callers store like any other.
engine::CueHandle AudioBgmManager::play(const std::string& cue) {
    return _AudioPlayer ? _AudioPlayer->play(cue) : engine::CueHandle{};
}

// Asked of the world each time and may be null, so every use checks it.
engine::AudioEngine* AudioBgmManager::audio() const { return world().service<engine::AudioEngine>(); }

// Without an engine everything counts as Removed, so callers act as if no theme were running.
engine::CueStatus AudioBgmManager::status(engine::CueHandle playback) const {
    const engine::AudioEngine* a = audio();
    return a ? a->status(playback) : engine::CueStatus::Removed;
}

bool AudioBgmManager::isPaused(engine::CueHandle playback) const {
    const engine::AudioEngine* a = audio();
    return a && a->isPaused(playback);
}

}  // namespace game
