/*
 * Checks how stage music, the star's music and the DJ theme share the sound when they overlap. The
 * music manager keeps one playback handle for each of these three layers, and pausing or resuming
 * a layer is itself a cue, so the recorded cue names show what happened and in which order. The
 * star silences both other layers, and when it ends the DJ theme comes back before the stage
 * music. Tests note the length of the cue list as a mark and compare what was added after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioFixture.hpp"

using audio_tests::AudioWorld;
using engine::CueStatus;

namespace {

// A fresh world for each test, with the managers loaded and one frame run, so the cue list starts
// empty and index 0 is the first music a test plays.
struct MusicLayeringTest : ::testing::Test {
    AudioWorld w;
    void SetUp() override {
        w.t.scene("IntoScene", audio_tests::kManagersScene);
        w.frames(1);
    }
    CueStatus status(engine::CueHandle h) const { return w.audio.status(h); }
    long count(const std::string& cue) const {
        const auto names = w.cues();
        return std::count(names.begin(), names.end(), cue);
    }
    // The cues started since the mark.
    std::vector<std::string> since(std::size_t mark) const {
        // The mark must be an earlier length of the same list; after clearing the plays an old
        // mark could lie past the end.
        const auto names = w.cues();
        return {names.begin() + static_cast<long>(mark), names.end()};
    }
};

TEST_F(MusicLayeringTest, StageMusicStartsOnceWhileItIsAlive) {
    auto& bgm = w.bgm();
    bgm.PlayInStageBgm();
    const engine::CueHandle first = bgm._PlaybackBgmDefault;
    w.frames(10);
    bgm.PlayInStageBgm();
    EXPECT_EQ(count("BGM_In_Stage_001"), 1);
    EXPECT_EQ(bgm._PlaybackBgmDefault, first);
    EXPECT_EQ(status(first), CueStatus::Playing);

    bgm.StopStageBgm();
    // Removed, not paused, is what allows the next PlayInStageBgm to start the cue a second time.
    EXPECT_EQ(status(first), CueStatus::Removed);
    bgm.PlayInStageBgm();
    EXPECT_EQ(count("BGM_In_Stage_001"), 2);
}

TEST_F(MusicLayeringTest, BossMusicDuringTheStarStaysPausedUntilTheStarEnds) {
    auto& bgm = w.bgm();
    bgm.PlayInStageBgm();
    bgm.PlayInStarBgm();
    // Index 0 is the stage music, so the list from 1 holds what the star added: its own cue first,
    // then the pause of the stage layer.
    EXPECT_EQ(since(1), (std::vector<std::string>{"BGM_In_Star", "PauseShortOut_001"}));
    bgm.PlayInBossBgm();
    EXPECT_EQ(w.cues().back(), "BGM_In_ThemeMedama");
    // Read again after the boss theme has started: the layer must still be paused, or the theme
    // would sound over the star.
    EXPECT_TRUE(w.audio.isPaused(bgm._PlaybackBgmDefault));

    const std::size_t mark = w.cues().size();
    bgm.StopInStarBgm();
    EXPECT_EQ(status(bgm._PlaybackBgmStar), CueStatus::Removed);
    // A single resume cue, and the theme's own cue is not played again, so the theme continues
    // instead of starting anew.
    EXPECT_EQ(since(mark), (std::vector<std::string>{"ResumeFadeIn_001"}));
}

TEST_F(MusicLayeringTest, TheDjLeavingDuringTheStarDoesNotBringTheStageMusicBack) {
    auto& bgm = w.bgm();
    bgm.PlayInStageBgm();
    bgm.PlayInTkgBgm();
    bgm.PlayInStarBgm();
    // With stage and DJ music both alive, the star pauses each with its own cue.
    EXPECT_EQ(since(2), (std::vector<std::string>{"BGM_In_Star", "PauseShortOut_001", "PauseShortOut_Tkg"}));

    const std::size_t mark = w.cues().size();
    bgm.StopInTkgBgm();
    EXPECT_EQ(status(bgm._PlaybackBgmTkg), CueStatus::Removed);
    // No resume cue may follow here, since the star is still playing and the stage music would
    // sound over it.
    EXPECT_TRUE(since(mark).empty());
    EXPECT_EQ(engine::Log::lines().back(), "StopInTkgBgm");

    // With no DJ theme alive, the star's end brings the stage music back.
    bgm.StopInStarBgm();
    // The mark is still the one from before the DJ left, so this also proves that the whole
    // sequence brought only one resume.
    EXPECT_EQ(since(mark), (std::vector<std::string>{"ResumeFadeIn_001"}));
}

TEST_F(MusicLayeringTest, TheDjThemeTakesOverFromTheStarWhenBothAreAlive) {
    auto& bgm = w.bgm();
    bgm.PlayInStageBgm();
    bgm.PlayInStarBgm();
    bgm.PlayInTkgBgm();
    // Started under a running star, the DJ theme is paused straight after its own cue.
    EXPECT_EQ(since(1), (std::vector<std::string>{"BGM_In_Star", "PauseShortOut_001", "BGM_In_ThemeTKG",
                                                  "PauseShortOut_Tkg"}));
    const std::size_t mark = w.cues().size();
    bgm.StopInStarBgm();
    // Only the DJ layer resumes. The stage music stays paused until the DJ leaves too, which adds
    // the second cue below.
    EXPECT_EQ(since(mark), (std::vector<std::string>{"ResumeFadeIn_Tkg"}));

    // The DJ leaving with no star alive resumes the stage music.
    bgm.StopInTkgBgm();
    EXPECT_EQ(since(mark), (std::vector<std::string>{"ResumeFadeIn_Tkg", "ResumeFadeIn_001"}));
}

TEST_F(MusicLayeringTest, TheDjEnteringLeavesTheStageMusicAlone) {
    auto& bgm = w.bgm();
    bgm.PlayInStageBgm();
    bgm.PlayInTkgBgm();
    // No pause cue appears between or after the two. The status below could not show that alone,
    // because a paused playback also reports Playing.
    EXPECT_EQ(w.cues(), (std::vector<std::string>{"BGM_In_Stage_001", "BGM_In_ThemeTKG"}));
    EXPECT_EQ(status(bgm._PlaybackBgmDefault), CueStatus::Playing);
}

TEST_F(MusicLayeringTest, AStarOverPausedStageMusicDoesNotSilenceItAgain) {
    auto& bgm = w.bgm();
    bgm.PlayInStageBgm();
    // Paused directly on the audio, not through PauseBgm, so no pause cue enters the list and a
    // PauseShortOut_001 could only come from the star.
    w.audio.pause(bgm._PlaybackBgmDefault);
    bgm.PlayInStarBgm();
    EXPECT_EQ(since(1), (std::vector<std::string>{"BGM_In_Star"}));
}

// One stage's index with the cues that must follow from it, such as index 1 with the names ending
// in 002.
struct StageCase {
    int stageIndex;
    const char* stageMusic;
    const char* pause;
    const char* resume;
    const char* bossTheme;  // nullptr: the stage has none
};

TEST_F(MusicLayeringTest, StageCuesFollowTheStageIndex) {
    const StageCase cases[] = {
        {0, "BGM_In_Stage_001", "PauseFadeOut_001", "ResumeFadeIn_001", "BGM_In_ThemeMedama"},
        {1, "BGM_In_Stage_002", "PauseFadeOut_002", "ResumeFadeIn_002", "BGM_In_ThemeCarbonara"},
        {2, "BGM_In_Stage_003", "PauseFadeOut_003", "ResumeFadeIn_003", "BGM_In_ThemePrincess"},
        {3, "BGM_In_Stage_004", "PauseFadeOut_004", "ResumeFadeIn_004", nullptr},
    };
    auto& bgm = w.bgm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stageIndex);
        // Stage music left from the previous case would keep playing and block the new stage's
        // cue. Clearing the plays then lets the whole list be compared.
        bgm.StopBgm();
        w.audio.clearPlays();
        // The manager takes its cue names from this shared record, so the index has to be set
        // before the first play call.
        game::SortieRecord::current().stageIndex = c.stageIndex;
        bgm.PlayInStageBgm();
        const engine::CueHandle stageMusic = bgm._PlaybackBgmDefault;
        bgm.PauseBgm();
        bgm.ResumeBgm();
        bgm.PlayInBossBgm();
        std::vector<std::string> expected{c.stageMusic, c.pause, c.resume};
        if (c.bossTheme) expected.push_back(c.bossTheme);
        EXPECT_EQ(w.cues(), expected);
        if (!c.bossTheme) {
            // With no boss theme the call adds no cue and leaves the stage music's handle in
            // place.
            EXPECT_EQ(bgm._PlaybackBgmDefault, stageMusic);
        }
    }
}

TEST_F(MusicLayeringTest, StopBgmEndsEveryMusicPlaybackStopStageBgmOnlyTheStageMusic) {
    auto& bgm = w.bgm();
    bgm.PlayInStageBgm();
    bgm.PlayInTkgBgm();
    // The DJ theme is still alive after this, which shows that the narrow stop leaves the other
    // layers alone. StopBgm below then has two live layers to end.
    bgm.StopStageBgm();
    EXPECT_EQ(status(bgm._PlaybackBgmDefault), CueStatus::Removed);
    EXPECT_EQ(status(bgm._PlaybackBgmTkg), CueStatus::Playing);

    bgm.PlayInStarBgm();
    bgm.StopBgm();
    EXPECT_EQ(status(bgm._PlaybackBgmTkg), CueStatus::Removed);
    EXPECT_EQ(status(bgm._PlaybackBgmStar), CueStatus::Removed);
}

TEST_F(MusicLayeringTest, ActiveBgmLogsStatusAndPausedStateOfTheThreeLayers) {
    auto& bgm = w.bgm();
    bgm.PlayInStageBgm();
    bgm.PlayInStarBgm();
    // Sets the pause directly, so the logged flag does not depend on the star's pause cue having
    // taken effect.
    w.audio.pause(bgm._PlaybackBgmDefault);
    // Drops whatever the calls above logged, because the comparison covers the whole log.
    engine::Log::clear();
    bgm.ActiveBGM();
    // Status and pause are separate: the stage layer logs Playing and True together. The DJ layer
    // was not started, so it logs Removed and False.
    EXPECT_EQ(engine::Log::lines(), (std::vector<std::string>{
                                        "----------現在のBGM再生状態----------",
                                        "ステージBGM：Playing",
                                        "DJ TKGのBGM：Removed",
                                        "無敵状態のBGM：Playing",
                                        "----------現在のBGM停止状態----------",
                                        "ステージBGM：True",
                                        "DJ TKGのBGM：False",
                                        "無敵状態のBGM：False",
                                    }));
}

}  // namespace
