/*
 * Loads battle scenes and checks how the IngameInitializer driver starts a stage, runs its script
 * and ends it. The stage index, a static set before the scene is loaded, picks the script, music,
 * lighting, background, log lines and analytics name. From then on the script has control and
 * calls the driver by operation name for music and the boss battle. StartBossBattle pauses the
 * script and EndBossBattle resumes it, which leads on to the end sequence and the result scene.
 * Tests that replace scripts, templates or driver fields do so before the load, so that the
 * start-up finds them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleWorld.hpp"
#include "opponents/PP.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/ui/Image.hpp"
#include "services/ResultUIManager.hpp"
#include "state/SaveData.hpp"

using battle_tests::BattleWorld;
using game::ResultUIManager;
using game::StageSelectManager;

namespace {

// Indexed by the zero-based stage number; asset names and cues count from one, so index 0 goes
// with stage1 and BGM_In_Stage_001.
const char* const kStageNames[] = {"サニーサイド星", "カルボナーラ星雲", "プディング星"};

std::string startLine(int stage) { return std::string("ステージ名：") + kStageNames[stage] + "　を開始します！"; }

struct SortieDriverTest : ::testing::Test {
    BattleWorld w;
    engine::TimelinePlayer& script() { return *w.object("IngameInitializer").get<engine::TimelinePlayer>(); }
    // The stage-select path: the index comes from the stage select, the battle is not the first scene.
    void sortie(int stageIndex) {
        // Set before loading, because the driver takes the index while starting up; the one frame
        // afterwards lets that start-up run.
        StageSelectManager::_PlayGameStageNumber = stageIndex;
        w.world.loadSceneNow("InGameScene");
        w.frames(1);
    }
};

TEST_F(SortieDriverTest, StartUpPreparesTheChosenStage) {
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        w.world.loadSceneNow("StageSelectScene");
        w.frames(1);
        // Music, cue list and events from before are cleared once the stage select is up, so the
        // first cue and the single event checked below belong to this stage.
        game::AudioBgmManager::instance()->StopBgm();
        w.audio.clearPlays();
        w.analytics.clear();
        sortie(stage);

        EXPECT_EQ(w.driver()._StageID, stage);
        EXPECT_EQ(w.cues().at(0), "BGM_In_Stage_00" + std::to_string(stage + 1));
        EXPECT_TRUE(script().playing());
        EXPECT_EQ(script().timeline(), w.driver()._InGameTimeLine.at(static_cast<std::size_t>(stage)));
        EXPECT_TRUE(w.logged(startLine(stage)));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(w.object("Stage/Lighting_0" + std::to_string(k + 1)).activeSelf(), k == stage) << k;
        const char* layerNames[] = {"sky", "far", "near"};
        // Nine sprites, three screens for each of three layers; for stage 0, layer 2, each screen
        // must show stages/stage1_far.
        for (int layer = 1; layer <= 3; ++layer)
            for (int i = 0; i < 3; ++i) {
                const std::string path = "BackGround/BgBack_0" + std::to_string(layer) + "/Screen_" + std::to_string(i);
                EXPECT_EQ(w.object(path).get<engine::SpriteRenderer>()->sprite.name,
                          "stages/stage" + std::to_string(stage + 1) + "_" + layerNames[layer - 1]);
            }
        ASSERT_EQ(w.analytics.events().size(), 1u);
        EXPECT_EQ(w.analytics.events()[0].event, "level_start");
        EXPECT_EQ(w.analytics.events()[0].params, (nlohmann::json{{"level_name", "stage" + std::to_string(stage + 1)}}));
    }
}

TEST_F(SortieDriverTest, StageMusicStartsBeforeTheStageScriptRuns) {
    // Puts a music call at time 0, the earliest point a script can have. The stage cue still has
    // to come first; in the other order the pause would act before there was stage music.
    w.content.addAsset("timeline", "stage1", R"({"length": 5, "tracks": [{"type": "calls", "calls": [
        {"time": 0, "target": "@IngameInitializer", "call": "IngameInitializer.BgmPause"}]}]})");
    sortie(0);
    w.frames(1);
    EXPECT_EQ(w.cues(), (std::vector<std::string>{"BGM_In_Stage_001", "PauseFadeOut_001"}));
}

TEST_F(SortieDriverTest, StageMusicStillPlayingFromTheShortAnimationIsNotStartedAgain) {
    w.world.loadSceneNow("StageSelectScene");
    w.frames(1);
    game::AudioBgmManager::instance()->PlayInStageBgm();
    sortie(0);
    const auto cues = w.cues();
    // The one play is the call made in the stage select; the start-up must add no second.
    EXPECT_EQ(std::count(cues.begin(), cues.end(), "BGM_In_Stage_001"), 1);
}

TEST_F(SortieDriverTest, BossBattleLogLinesNameTheStage) {
    sortie(1);
    w.seconds(1);
    w.driver().StartBossBattle();
    EXPECT_TRUE(script().paused());
    EXPECT_EQ(engine::Log::lines().back(), "ステージ名：カルボナーラ星雲　のボス戦を開始します！");
    const double held = script().time();
    w.seconds(1);
    EXPECT_DOUBLE_EQ(script().time(), held);

    w.driver().EndBossBattle();
    EXPECT_TRUE(script().playing());
    EXPECT_EQ(engine::Log::lines().back(), "ステージ名：カルボナーラ星雲　のボスを撃破しました！");
}

TEST_F(SortieDriverTest, MusicHooksOfTheStageScriptReachTheMusicManager) {
    const std::pair<const char*, const char*> hooks[] = {
        {"BgmPlayDJ", "BGM_In_ThemeTKG"},        {"BgmPlayBossBgm", "BGM_In_ThemeMedama"},
        {"BgmPlayGameOver", "BGM_In_Result_A"},  {"BgmPlayGameClear", "BGM_In_Result_B"},
        {"BgmPause", "PauseFadeOut_001"},        {"BgmResume", "ResumeFadeIn_001"},
    };
    sortie(0);
    const engine::ComponentType* type = engine::ComponentRegistry::instance().find("IngameInitializer");
    for (const auto& [hook, cue] : hooks) {
        w.audio.clearPlays();
        // Scripts name these operations as text, as in IngameInitializer.BgmPause, so the test
        // finds them by string as well; renaming one would leave the scripts calling a name that
        // is gone.
        type->operation(hook)->run(w.driver());
        EXPECT_EQ(w.cues(), std::vector<std::string>{cue}) << hook;
    }
    game::AudioBgmManager& bgm = *game::AudioBgmManager::instance();
    bgm.StopBgm();
    bgm.PlayInStageBgm();
    // BgmStop is checked on the playback and not on a cue: stage music is started anew and must be
    // Removed afterwards.
    type->operation("BgmStop")->run(w.driver());
    EXPECT_EQ(w.audio.status(bgm._PlaybackBgmDefault), engine::CueStatus::Removed);
}

TEST_F(SortieDriverTest, DebugStartTakesTheStageForDriverMusicAndResult) {
    // The battle scene is the first scene of the run, so it makes the persistent managers too.
    w.battleSceneWith({{"_DebugStart", true}, {"_DebugStageID", 2}});
    w.world.loadSceneNow("InGameScene");
    w.frames(1);
    EXPECT_EQ(StageSelectManager::_PlayGameStageNumber, 2);  // what the result screen reads
    EXPECT_EQ(w.driver()._StageID, 2);
    EXPECT_EQ(w.cues().at(0), "BGM_In_Stage_003");
    EXPECT_TRUE(w.logged(startLine(2)));
    EXPECT_EQ(w.analytics.events().at(0).params["level_name"], "stage3");
    w.driver().BgmPlayBossBgm();
    EXPECT_EQ(w.cues().back(), "BGM_In_ThemePrincess");
}

TEST_F(SortieDriverTest, EndSequenceRunsThroughTheSlowMotionIntoTheResultScene) {
    sortie(0);
    // Kept to compare at the end: the object that carries the music must survive the change to the
    // result scene.
    engine::GameObject* music = game::AudioBgmManager::BgmInstance();
    game::AudioBgmManager& bgm = *game::AudioBgmManager::instance();
    engine::Image& panel = *w.object("FadeCanvas/BlackFadeManager").get<engine::Image>();
    // On to the boss entry of the stage script: it pauses itself there.
    script().setTime(87.5);
    w.seconds(1);
    ASSERT_TRUE(script().paused());
    const auto bossEntryCues = w.cues();
    EXPECT_NE(std::find(bossEntryCues.begin(), bossEntryCues.end(), "BGM_In_ThemeMedama"), bossEntryCues.end());

    w.driver().EndBossBattle();
    w.world.time().setTimeScale(0.25f);  // the falling boss slows time right after the call
    // The resumed script ends the boss music 0.1 s of game time later (0.4 s real).
    w.frames(20);
    // 20 frames are 0.33 s of real time, or 0.083 s of game time at a quarter of the speed, short
    // of 0.1 s; 6 more make 0.108 s and the music is gone.
    EXPECT_EQ(w.audio.status(bgm._PlaybackBgmDefault), engine::CueStatus::Playing);
    w.frames(6);
    EXPECT_EQ(w.audio.status(bgm._PlaybackBgmDefault), engine::CueStatus::Removed);

    // 0.5 s of game time at a quarter of the speed: 2 s of real time.
    w.frames(92);
    // 118 frames since the call are 0.49 s of game time and 122 are 0.51 s, so the return to
    // normal speed at 0.5 s falls between the checks.
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 0.25f);
    w.frames(4);
    EXPECT_FLOAT_EQ(w.world.time().timeScale(), 1.0f);
    EXPECT_FALSE(w.object("Canvas_InGame/GameEnd").activeSelf());

    // 2 s later: the finish display and jingle, the stage script stopped.
    w.seconds(2);
    EXPECT_TRUE(w.object("Canvas_InGame/GameEnd").activeSelf());
    EXPECT_FALSE(script().playing());
    EXPECT_FALSE(script().paused());
    const auto cues = w.cues();
    EXPECT_EQ(std::vector<std::string>(cues.end() - 2, cues.end()), (std::vector<std::string>{"BGM_In_Result_B", "SE_In_UI_Finish"}));
    EXPECT_FLOAT_EQ(panel.color.a, 0.0f);

    // 3 s later the black fade-out; 1 s after that the result scene.
    w.seconds(3.1);
    EXPECT_GT(panel.color.a, 0.0f);
    EXPECT_EQ(w.world.activeSceneName(), "InGameScene");
    w.seconds(1);
    EXPECT_EQ(w.world.activeSceneName(), "ResultScene");
    EXPECT_EQ(game::AudioBgmManager::BgmInstance(), music);
}

TEST_F(SortieDriverTest, ANewSortieResetsTheCountsOfAnAbandonedOneButKeepsTheSavedDefeats) {
    sortie(0);
    // What scoring does during the sortie: the sortie's array and the persistent counter at once.
    ResultUIManager::DefeatCountEne001(4);
    ResultUIManager::DefeatCountEne301(1);
    game::SaveData(w.store).defeatCount(1).add(4);
    game::SaveData(w.store).defeatCount(301).add(1);
    game::PlayerBasicSetting::_PlayerDamageCount = 2;

    // Left through the pause popup, back to the stage select, and out again.
    w.world.loadSceneNow("StageSelectScene");
    w.frames(1);
    sortie(0);
    EXPECT_EQ(game::PlayerBasicSetting::_PlayerDamageCount, 0);
    EXPECT_TRUE(std::all_of(ResultUIManager::_InGame_DefeatCount.begin(), ResultUIManager::_InGame_DefeatCount.end(),
                            [](std::int32_t n) { return n == 0; }));
    // Starting a battle must neither clear the saved counts nor add the sortie's to them again: 4
    // stays 4 and becomes neither 0 nor 8.
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE001"), 4);
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE301"), 1);
}

TEST_F(SortieDriverTest, AStageIndexBeyondTheStageListsStopsTheStartUp) {
    // Index 4 lies past the three stages. The start-up has to stop at the script list and name it,
    // before a start line is logged, an event sent or the stage data complained about.
    sortie(4);
    EXPECT_FALSE(script().playing());
    EXPECT_TRUE(w.analytics.events().empty());
    const auto& lines = engine::Log::lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("_InGameTimeLine") != std::string::npos; }));
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("StageData") != std::string::npos; }));
    // kStageNames ends at index 2, so startLine can't be called for this stage and the line is
    // written out.
    EXPECT_FALSE(w.logged(std::string("ステージ名：ちゃわんむし星　を開始します！")));
}

}  // namespace

TEST_F(SortieDriverTest, OnlyTheSecondStageRipplesFromTheStart) {
    for (int stage : {0, 1, 2}) {
        SCOPED_TRACE(stage);
        sortie(stage);
        w.seconds(1);
        const auto& pp = *w.object("Pixel").get<game::PP>();
        // Both conditions are compared with the same expression, so stages 0 and 2 must fail both
        // and not just one.
        EXPECT_EQ(pp._DIsplaceAnimated_Flag, stage == 1);
        EXPECT_EQ(pp._MagnitudeParameter > 0, stage == 1);
    }
}

TEST_F(SortieDriverTest, ABossWhoseTemplateFailsToLoadIsNamedAndTheBattleGoesOnAtFullSpeed) {
    // The first stage's boss template, with a tag that no kind of the records has.
    w.content.addTemplate("bosses/Ene101_Medamaya", R"({"name": "Boss", "tag": "Ene999_Nobody", "components": [
        {"type": "EneBossSetting", "_Kinds": "record:Kinds"}]})");
    // The boss is due at 1 s and the boss battle starts at 2 s, so the 3 s run below passes both
    // the failed spawn and the start of a boss battle that has no boss.
    w.content.addAsset("timeline", "test/BrokenBoss", R"({"length": 5, "tracks": [
        {"type": "spawns", "target": "@CreateEnemyManager:CreateEnemyManager", "spawns": [
          {"time": 1, "spawn": "Ene101Medamaya001", "at": [5.4, 0]}]},
        {"type": "calls", "calls": [{"time": 2, "target": "@IngameInitializer", "call": "IngameInitializer.StartBossBattle"}]}]})");
    w.battleSceneWith({{"_InGameTimeLine", {"timeline:test/BrokenBoss"}}});
    sortie(0);
    w.seconds(3);
    EXPECT_TRUE(w.loggedContaining("templates/bosses/Ene101_Medamaya.json")) << "the file is named";
    EXPECT_TRUE(w.loggedContaining("Ene999_Nobody")) << "and what it lacks";
    EXPECT_EQ(w.world.findByPath("Boss"), nullptr);
    EXPECT_EQ(w.world.time().timeScale(), 1);
    EXPECT_EQ(w.world.activeSceneName(), "InGameScene");
}

TEST_F(SortieDriverTest, AStageScriptThatNeverReachesABossIsNamed) {
    w.content.addAsset("timeline", "test/NoBoss", R"({"length": 5, "tracks": [
        {"type": "spawns", "target": "@CreateEnemyManager:CreateEnemyManager", "spawns": [
          {"time": 1, "spawn": "Ene001Yudetama001", "at": [5.4, 0]}]},
        {"type": "calls", "calls": [{"time": 2, "target": "@IngameInitializer", "call": "IngameInitializer.StartBossBattle"}]}]})");
    w.battleSceneWith({{"_InGameTimeLine", {"timeline:test/NoBoss"}}});
    sortie(0);
    // sortie runs a single frame after loading, well before the spawn at 1 s and the call at 2 s,
    // so the message must come from reading the script ahead and not from playing it.
    EXPECT_TRUE(w.loggedContaining(
        "timelines/test/NoBoss.json: IngameInitializer の _InGameTimeLine[0] のステージスクリプトはボスを出さずに終わります"));
    // The game's own scripts each bring their boss.
    engine::Log::clear();
    // An empty object overrides no field, which brings the game's own scripts back. The log was
    // emptied first, since the earlier message would match the search below.
    w.battleSceneWith(nlohmann::json::object());
    for (int stage : {0, 1, 2}) {
        sortie(stage);
        EXPECT_FALSE(w.loggedContaining("ボスを出さずに")) << stage;
    }
}
