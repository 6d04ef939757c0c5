/*
 * Runs the music and sound managers in a test world whose audio records the cues played, and
 * checks which cue each operation starts and on which player. The fixture loads the managers'
 * scene and runs a frame, after which the tests reach the managers through their static instances.
 * Other tests load a second scene to see that the first managers survive, reset the statics, or
 * feed sequencer events and read back the cut-in control.
 */
#include <gtest/gtest.h>

#include "AudioFixture.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/audio/CuePlayer.hpp"

using audio_tests::AudioWorld;
using engine::CueStatus;

namespace {

struct AudioManagersTest : ::testing::Test {
    AudioWorld w;
    // The managers have to exist before a test body runs, since w.bgm() and w.se() dereference
    // their static instances without a check.
    void SetUp() override {
        w.t.scene("IntoScene", audio_tests::kManagersScene);
        w.frames(1);
    }
    // Runs an operation by its registered name, so the registration is tested along with the
    // method. A failed ASSERT leaves only this helper; the callers notice because no play has been
    // recorded.
    void call(const std::string& type, const std::string& op, engine::Component& c) {
        const auto* t = engine::ComponentRegistry::instance().find(type);
        ASSERT_NE(t, nullptr);
        const auto* o = t->operation(op);
        ASSERT_NE(o, nullptr) << op;
        o->run(c);
    }
    // Reads the control on the sound manager's player, although the events that set it are handed
    // to the music manager.
    float cutInControl() {
        engine::CuePlayer* se = game::AudioSeManager::SeInstance()->get<engine::CuePlayer>();
        return w.audio.control(se->id(), "AisacControl_Se_CutIn");
    }
};

TEST_F(AudioManagersTest, ALaterScenesManagersDestroyThemselvesAndTheFirstPlaysOn) {
    engine::GameObject* bgmObject = game::AudioBgmManager::BgmInstance();
    engine::GameObject* seObject = game::AudioSeManager::SeInstance();
    ASSERT_NE(bgmObject, nullptr);
    ASSERT_NE(seObject, nullptr);
    w.bgm().PlayInStageBgm();
    const engine::CueHandle music = w.bgm()._PlaybackBgmDefault;

    w.t.scene("TitleScene", audio_tests::kManagersScene);
    // Gives the new scene's copies time to destroy themselves before the objects are counted.
    w.frames(2);
    EXPECT_EQ(game::AudioBgmManager::BgmInstance(), bgmObject);
    EXPECT_EQ(game::AudioSeManager::SeInstance(), seObject);
    EXPECT_EQ(w.t.world.findAllWithTag("AudioManager").size(), 1u);
    int bgmManagers = 0;
    // Counted over all objects, because the static instance alone would not reveal a second
    // manager that stayed in the world.
    for (const auto& o : w.t.world.objects()) bgmManagers += o->get<game::AudioBgmManager>() != nullptr;
    EXPECT_EQ(bgmManagers, 1);
    EXPECT_EQ(w.audio.status(music), CueStatus::Playing);
    // The short animation's stage music carries on into the battle.
    w.bgm().PlayInStageBgm();
    // The same handle means the running music was kept; a restart would have produced a new handle
    // and a second cue in the list.
    EXPECT_EQ(w.bgm()._PlaybackBgmDefault, music);
    EXPECT_EQ(w.cues(), (std::vector<std::string>{"BGM_In_Stage_001"}));
}

TEST_F(AudioManagersTest, StaticsDumpTheInstancesAndResetForgetsThem) {
    const auto dump = engine::StaticRegistry::instance().dump();
    EXPECT_EQ(dump["AudioBgmManager._BgmInstance"], "AudioBgmManager");
    EXPECT_EQ(dump["AudioSeManager._SeInstance"], "AudioSeManager");
    // The dump shows an instance as its object's name, but a name cannot be written back as an
    // instance.
    EXPECT_THROW(engine::StaticRegistry::instance().set("AudioBgmManager._BgmInstance", "X"), std::invalid_argument);
    engine::StaticRegistry::instance().resetAll();
    EXPECT_EQ(game::AudioBgmManager::BgmInstance(), nullptr);
}

TEST_F(AudioManagersTest, SequencerEventSetsTheCutInControlFromItsFifthField) {
    auto& bgm = w.bgm();
    // Fields are split by tabs, and the fifth, "0.75", is the value. This also sets the value that
    // the malformed events below must leave alone.
    bgm.SequencerEventCallback("SE_In_CutIn_Start\tAudioSeManager\t0.0\tCutIn\t0.75");
    EXPECT_FLOAT_EQ(cutInControl(), 0.75f);

    // Malformed events are the cue sheet's fault: logged, the control keeps its value.
    for (const char* bad : {"a\tb\tc\td", "a\tb\tc\td\tloud", "a\tb\tc\td\t"}) {
        engine::Log::clear();
        bgm.SequencerEventCallback(bad);
        EXPECT_FLOAT_EQ(cutInControl(), 0.75f) << bad;
        EXPECT_EQ(engine::Log::lines().size(), 1u) << bad;
    }
}

TEST_F(AudioManagersTest, TheCutInCuesEventsReachTheControlThroughTheEngine) {
    w.se().PlaySeInCutInEffect();
    // The cue's opening event is delivered while the engine runs a frame, not by the play call
    // itself.
    w.frames(1);
    EXPECT_FLOAT_EQ(cutInControl(), 1.0f);
    w.frames(90);  // the cue's closing event at 1.4 s
    EXPECT_FLOAT_EQ(cutInControl(), 0.0f);
}

// A row of the two tables below: the operation's registered name and the first cue it must start.
struct OneCue {
    const char* operation;
    const char* cue;
};

TEST_F(AudioManagersTest, SoundOperationsPlayTheirCueOnTheSoundPlayer) {
    const OneCue cases[] = {
        {"PlaySeUICommon", "SE_UI_Common"},       {"PlaySeUIDecision", "SE_UI_Decision"},
        {"PlaySeUICancel", "SE_UI_Cancel"},       {"PlaySeUIBeep", "SE_UI_Beep"},
        {"PlaySeUIEggPad", "SE_UI_EggPad"},       {"PlaySeUICursor", "SE_UI_Cursor"},
        {"PlaySeUIEnable", "SE_UI_Enable"},       {"PlaySeInCutInEffect", "SE_In_CutIn_Start"},
        {"PlaySeInGetStar", "SE_In_Item_01"},     {"PlaySeInGetHeart", "SE_In_Item_02"},
        {"PlaySeInGetShield", "SE_In_Item_03"},   {"PlaySeInGetParotorin", "SE_In_Item_04"},
        {"PlaySeInGameFinish", "SE_In_UI_Finish"},
    };
    for (const auto& c : cases) {
        // Clearing first means the count of one belongs to this operation alone.
        w.audio.clearPlays();
        call("AudioSeManager", c.operation, w.se());
        ASSERT_EQ(w.audio.plays().size(), 1u) << c.operation;
        EXPECT_EQ(w.audio.plays()[0].cue, c.cue);
        EXPECT_EQ(w.audio.plays()[0].player, "AudioSeManager");
    }
}

TEST_F(AudioManagersTest, MusicOperationsPlayTheirCueOnTheMusicPlayer) {
    const OneCue cases[] = {
        {"PlayOutOpBgm", "BGM_Out_OP"},
        {"PlayOutTitleBgm", "BGM_Out_Title"},
        {"PlayOutStageSelectBgm", "BGM_Out_StageSelect"},
        {"PlayOutShopBgm", "BGM_Out_Shop"},
        {"PlayOutPictureBookBgm", "BGM_Out_PictureBook"},
        {"PlayOutRankingBgm", "BGM_Out_Ranking"},
        {"PlayInTutorial", "BGM_In_Tutorial"},
        {"PlayInResult1Bgm", "BGM_In_Result_A"},
        {"PlayInResult2Bgm", "BGM_In_Result_B"},
        {"PlayInNewRecordMe", "ME_In_NewRecord"},
        {"PlayInStageBgm", "BGM_In_Stage_001"},
        {"PauseBgm", "PauseFadeOut_001"},
        {"ResumeBgm", "ResumeFadeIn_001"},
        {"PlayInBossBgm", "BGM_In_ThemeMedama"},
        {"PlayInTkgBgm", "BGM_In_ThemeTKG"},
        {"PlayInStarBgm", "BGM_In_Star"},
    };
    for (const auto& c : cases) {
        // Stage music that is still alive is not started again, so all music has to be stopped
        // before each case. The plays are cleared afterwards, so nothing recorded during the stop
        // can count as the operation's cue.
        w.bgm().StopBgm();
        w.audio.clearPlays();
        call("AudioBgmManager", c.operation, w.bgm());
        // At least one, unlike the sound test: only the first play is compared, and an operation
        // may start further cues.
        ASSERT_GE(w.audio.plays().size(), 1u) << c.operation;
        EXPECT_EQ(w.audio.plays()[0].cue, c.cue);
        EXPECT_EQ(w.audio.plays()[0].player, "AudioBgmManager");
    }
}

TEST(AudioSetupTest, TheFirstSetUpObjectStaysAndALaterCopyGoes) {
    AudioWorld w;
    w.t.scene("IntoScene", audio_tests::kManagersScene);
    // Taken before any frame has run, so it is the object from the first scene and can be compared
    // by address later.
    engine::GameObject* first = w.t.world.findWithTag("AudioManager");
    w.t.scene("StageSelectScene", R"({"objects": [
        {"name": "AudioSetup", "tag": "AudioManager", "components": [{"type": "ObjAudioConfig"}]}]})");
    w.frames(1);
    const auto all = w.t.world.findAllWithTag("AudioManager");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
}

}  // namespace
