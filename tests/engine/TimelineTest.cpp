/*
 * Drives a timeline player through a real World in steps of 1/60 s and compares what its tracks
 * did with what the content asked for. JSON text goes through timeline() or script() into an
 * asset, the player runs it while the world ticks, and the operations it calls append to the
 * shared journal, which the tests read back. SetUp has to register the component types before a
 * test loads a timeline, because operation names are resolved at load time. Most cases pick times
 * that fall on whole frames, so a check one frame earlier and one at the due frame pin the moment
 * down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationTestContext.hpp"
#include "platform/engine/AnimationComponents.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/World.hpp"
#include "support/TestWorld.hpp"

using engine::TimelineAsset;
using engine::TimelinePlayer;
using testing_support::loadAsset;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Kept at file scope because the components that write to it are also created from scene files, in
// worlds the fixture does not own. It outlives a single test, so SetUp clears it.
std::vector<std::string> journal;

// What a stage script calls: each operation notes its name; Hold pauses the script that called it
// (as the boss entry does).
struct Stage : engine::Component {
    void A() { journal.push_back("A"); }
    void B() { journal.push_back("B"); }
    void C() { journal.push_back("C"); }
    void D() { journal.push_back("D"); }
    void Hold() {
        journal.push_back("Hold");
        // Looks the player up by name in the component's own world, so a script that uses Hold
        // needs an object "Director" carrying a TimelinePlayer. The pause arrives while that
        // player is still handing out the calls due in the current frame.
        world().findByPath("Director")->get<TimelinePlayer>()->pause();
    }
};

// What a spawns track targets: it places "egg" or "template:egg" and notes where.
struct Nest : engine::Component {
    // Runs while the timeline is being loaded and returns the operation to run later, so a wrong
    // name is reported against its field in the file instead of during play.
    static engine::Operation placing(const std::string& what, engine::Vec3 at, engine::LoadContext& ctx) {
        if (what != "egg" && what != "template:egg") ctx.fail("no \"" + what + "\" to place");
        // Both values are captured by copy because the operation runs many frames after the load
        // that passed them in.
        return {what, [what, at](engine::Component& c) {
                    // The entry reads name, frame number, x,y. std::to_string writes six decimals,
                    // which gives "egg 6 2.000000,-1.000000" in the expected journal.
                    journal.push_back(what + " " + std::to_string(c.world().time().frameCount()) + " " +
                                      std::to_string(at.x) + "," + std::to_string(at.y));
                }, {}};
    }
};

// The members depend on their order: stage and director are created in world while the fixture is
// being built, so world must stay declared above them.
struct TimelineTest : ::testing::Test {
    engine::World world;
    engine::GameObject& stage = world.createObject("Stage");
    engine::GameObject& director = world.createObject("Director");
    // Null until SetUp adds the component. The director object holds the component, and this is
    // just a borrowed address.
    TimelinePlayer* player = nullptr;

    // Runs before each test on registries shared by the whole process, so the same names are
    // registered again whenever several tests run together.
    void SetUp() override {
        journal.clear();
        engine::Log::clear();
        engine::registerAnimationComponents();
        engine::ComponentRegistry::instance()
            .add<Stage>("Stage")
            .op("A", &Stage::A)
            .op("B", &Stage::B)
            .op("C", &Stage::C)
            .op("D", &Stage::D)
            .op("Hold", &Stage::Hold);
        // This makes Nest acceptable as the target of a spawns track. Stage has no such entry,
        // which is why "@Stage:Stage" is refused in the bad files below.
        engine::ComponentRegistry::instance().add<Nest>("Nest").places(Nest::placing);
        stage.add<Stage>();
        stage.add<Nest>();
        player = &director.add<TimelinePlayer>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    // Loads the text as the asset "test", the name that error messages show as
    // timelines/test.json. Bad content leaves here as a ContentError.
    static std::shared_ptr<const TimelineAsset> timeline(const std::string& text) {
        return loadAsset<TimelineAsset>("timeline", "test", text);
    }
    // A timeline of length 1 whose calls are {time, operation} on the object "Stage".
    static std::shared_ptr<const TimelineAsset> script(const std::vector<std::pair<double, std::string>>& calls,
                                                       bool loop = false) {
        // Made an array explicitly, since a default json value is null and an empty list of calls
        // would otherwise be written as null instead of [].
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [time, op] : calls) list.push_back({{"time", time}, {"target", "@Stage"}, {"call", "Stage." + op}});
        // In nlohmann::json a braced list of pairs that begin with strings becomes an object, and
        // one more pair of braces around it makes an array. "tracks" is therefore an array holding
        // a single calls track.
        nlohmann::json file = {{"length", 1}, {"loop", loop}, {"tracks", {{{"type", "calls"}, {"calls", list}}}}};
        return timeline(file.dump());
    }
    using Journal = std::vector<std::string>;
};

TEST_F(TimelineTest, EachCallFiresOnceInTimeOrder) {
    int finished = 0;
    player->setFinishedCallback([&] { ++finished; });
    // The calls are listed out of time order, so the journal shows sorting by time and not merely
    // the order of the file.
    player->play(script({{0.5, "C"}, {0.1, "A"}, {0.1, "B"}, {1.0, "D"}}));
    // Five frames reach 0.083 s, just short of the calls at 0.1, and the sixth reaches them. After
    // 24 more the time is 0.5, and after another 30 it is 1.0, the end.
    frames(5);
    EXPECT_EQ(journal, Journal{});
    frames(1);
    EXPECT_EQ(journal, (Journal{"A", "B"})) << "equal times keep the file's order";
    frames(24);
    EXPECT_EQ(journal, (Journal{"A", "B", "C"}));
    EXPECT_TRUE(player->playing());
    frames(30);
    EXPECT_EQ(journal, (Journal{"A", "B", "C", "D"})) << "a call at the very end fires";
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(finished, 1);
    // Two more seconds after the end show that neither the last call nor the finished callback is
    // repeated.
    frames(120);
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(finished, 1);
}

TEST_F(TimelineTest, CallsDueInOneFrameFireInTimeOrder) {
    player->play(script({{0.5, "C"}, {0.1, "A"}, {0.3, "B"}}));
    // A single tick of 0.6 s crosses the three times together, so their order cannot come from
    // being met in separate frames.
    world.tick(0.6f);
    EXPECT_EQ(journal, (Journal{"A", "B", "C"}));
}

TEST_F(TimelineTest, PausedTimelineWaitsAndResumesWhereItStood) {
    player->play(script({{0.1, "A"}, {0.5, "C"}}));
    frames(10);
    player->pause();
    // Ten frames in, about 0.167 s. The comparison below is exact because a paused player must not
    // creep forward by even one tick.
    const double stoodAt = player->time();
    frames(120);
    EXPECT_EQ(journal, (Journal{"A"}));
    EXPECT_EQ(player->time(), stoodAt);
    EXPECT_TRUE(player->paused());
    player->resume();
    // From frame 10 these lead to frame 29, or 0.483 s, and the next frame reaches 0.5. The 120
    // paused frames add nothing.
    frames(19);
    EXPECT_EQ(journal, (Journal{"A"}));
    frames(1);
    EXPECT_EQ(journal, (Journal{"A", "C"}));
}

TEST_F(TimelineTest, CallThatPausesHoldsBackTheCallsAfterIt) {
    player->play(script({{0.1, "Hold"}, {0.1, "A"}, {0.2, "B"}}));
    // The tick passes the times of the three calls, yet the pause takes effect at once: A is held
    // back too, although it shares the time 0.1 with Hold.
    world.tick(0.5f);
    EXPECT_EQ(journal, (Journal{"Hold"}));
    frames(30);
    EXPECT_EQ(journal, (Journal{"Hold"}));
    player->play();  // play on a paused player resumes it
    // One frame is enough for both held calls. B at 0.2 would not be due yet if the pause had set
    // the clock back to 0.1.
    frames(1);
    EXPECT_EQ(journal, (Journal{"Hold", "A", "B"}));
}

TEST_F(TimelineTest, GameTimeDrivesThePlayer) {
    player->play(script({{0.5, "A"}}));
    world.time().setTimeScale(0);
    frames(120);
    EXPECT_EQ(journal, Journal{});
    world.time().setTimeScale(0.25f);
    // At a quarter of the speed 0.5 s of game time takes 120 frames, so after 119 the player
    // stands at about 0.496 s.
    frames(119);
    EXPECT_EQ(journal, Journal{});
    frames(1);
    EXPECT_EQ(journal, (Journal{"A"}));
}

TEST_F(TimelineTest, StopRewindsAndPlayStartsOver) {
    player->play(script({{0.1, "A"}, {0.5, "B"}}));
    frames(10);
    player->stop();
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(player->time(), 0);
    frames(60);
    EXPECT_EQ(journal, (Journal{"A"}));
    // Starting over from zero makes A fire a second time, where a resume would have gone straight
    // on to B.
    player->play();
    frames(60);
    EXPECT_EQ(journal, (Journal{"A", "A", "B"}));
}

TEST_F(TimelineTest, SeekingSkipsTheCallsBeforeTheNewTime) {
    struct Case {
        double seekTo;
        Journal fired;  // by the end
    };
    const Case cases[] = {
        {0.3, {"C", "D"}},
        {0.5, {"C", "D"}},  // a call at the new time itself still fires
        {0.9, {"D"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        player->play(script({{0.1, "A"}, {0.2, "B"}, {0.5, "C"}, {0.95, "D"}}));
        // The seek comes after play, while the timeline is running. Calls before the new time are
        // dropped, not fired late, so a seek to 0.3 leaves out A and B.
        player->setTime(c.seekTo);
        frames(60);
        EXPECT_EQ(journal, c.fired) << "seek to " << c.seekTo;
    }
}

TEST_F(TimelineTest, SeekingBackFiresCallsAgainAndSeekBeforePlayStartsThere) {
    player->play(script({{0.1, "A"}, {0.5, "B"}}));
    frames(40);
    // Both calls had fired by frame 40. From 0.05 the next 30 frames lead to 0.55, past A and B
    // again but short of the end.
    player->setTime(0.05);
    frames(30);
    EXPECT_EQ(journal, (Journal{"A", "B", "A", "B"}));

    journal.clear();
    player->stop();
    player->setTime(0.4);  // the debug menu's jump to the boss: seek, then play
    // Play on a stopped player starts from the time that was set, not from zero. Starting at 0.4
    // passes over A at 0.1.
    player->play();
    frames(60);
    EXPECT_EQ(journal, (Journal{"B"}));
}

TEST_F(TimelineTest, LoopedTimelineFiresEveryCallOncePerPass) {
    int finished = 0;
    player->setFinishedCallback([&] { ++finished; });
    player->play(script({{0, "A"}, {0.5, "B"}}, true));
    // The third B falls due exactly on the last of these frames, at 2.5 s. A at time 0 fires at
    // the start of each new pass.
    frames(150);  // 2.5 passes
    EXPECT_EQ(journal, (Journal{"A", "B", "A", "B", "A", "B"}));
    EXPECT_TRUE(player->playing());
    EXPECT_EQ(finished, 0);
}

TEST_F(TimelineTest, ActivationTrackShowsTheObjectInsideItsSpans) {
    auto& lamp = world.createObject("Lamp", &stage);
    // The second span runs past the length of the timeline, so the lamp is still on when the
    // player stops at 1 s.
    player->play(timeline(R"({"length": 1, "tracks": [
        {"type": "activation", "object": "Stage/Lamp", "spans": [[0.2, 0.4], [0.8, 2]]}]})"));
    EXPECT_FALSE(lamp.activeSelf()) << "outside its spans from the moment the timeline plays";
    struct Step {
        int frames;
        bool active;
    };
    // The counts add up to frames 11, 12, 24, 48 and 60, that is 0.183, 0.2, 0.4, 0.8 and 1.0 s. A
    // span includes its start but not its end: the lamp is on at 0.2 and off at 0.4.
    const Step steps[] = {{11, false}, {1, true}, {12, false}, {24, true}, {12, true}};
    for (const auto& s : steps) {
        frames(s.frames);
        EXPECT_EQ(lamp.activeSelf(), s.active) << "at " << player->time() << " s";
    }
    EXPECT_FALSE(player->playing());
    EXPECT_TRUE(lamp.activeSelf()) << "stopping leaves the object as it is";
}

TEST_F(TimelineTest, TransformTrackMovesInStraightLinesBetweenKeys) {
    auto& bg = world.createObject("Bg");
    bg.transform().setLocalPosition({9, 9, 0});
    player->play(timeline(R"({"length": 2, "tracks": [
        {"type": "transform", "object": "Bg",
         "keys": [{"time": 0.5, "position": [0, 0]}, {"time": 1, "position": [-6, 2]}, {"time": 1.5, "position": [-6, 4]}]}]})"));
    frames(15);
    EXPECT_EQ(bg.transform().localPosition(), (engine::Vec3{9, 9, 0})) << "untouched before its first key";
    // Frame 45 is 0.75 s, halfway between the keys at 0.5 and 1, so (0, 0) to (-6, 2) gives (-3,
    // 1).
    frames(30);
    EXPECT_NEAR(bg.transform().localPosition().x, -3, 1e-3f);
    EXPECT_NEAR(bg.transform().localPosition().y, 1, 1e-3f);
    frames(60);
    EXPECT_EQ(bg.transform().localPosition(), (engine::Vec3{-6, 4, 0})) << "the last key holds";
}

TEST_F(TimelineTest, MissingTrackObjectIsLoggedAndTheRestPlays) {
    player->play(timeline(R"({"length": 1, "tracks": [
        {"type": "activation", "object": "Nowhere/Lamp", "spans": [[0, 1]]},
        {"type": "calls", "calls": [{"time": 0.1, "target": "@Stage", "call": "Stage.A"}]}]})"));
    // No frame has run yet, so the missing object is reported by play itself. The assertion must
    // stop the test here, as back() on an empty list is undefined.
    ASSERT_FALSE(engine::Log::lines().empty());
    EXPECT_NE(engine::Log::lines().back().find("no object \"Nowhere/Lamp\""), std::string::npos)
        << engine::Log::lines().back();
    frames(10);
    EXPECT_EQ(journal, (Journal{"A"}));
}

TEST_F(TimelineTest, PlayWithoutTimelineIsLogged) {
    player->play();
    EXPECT_FALSE(player->playing());
    ASSERT_FALSE(engine::Log::lines().empty());
    EXPECT_NE(engine::Log::lines().back().find("no timeline"), std::string::npos);
}

TEST_F(TimelineTest, PlayOnStartAndFinishingCalls) {
    auto& other = world.createObject("Other");
    auto& p = other.add<TimelinePlayer>();
    testing_support::AnimationTestContext ctx("scenes/Test.json");
    p.onFinished.push_back(ctx.parseCall({{"target", "@Stage"}, {"call", "Stage.D"}}));
    p.playOnStart = true;
    p.setTimeline(script({{0.1, "A"}}));
    // A fires on the sixth frame although nobody called play, so the frame that starts the player
    // also counts towards its time.
    frames(6);
    EXPECT_EQ(journal, (Journal{"A"}));
    frames(60);
    EXPECT_EQ(journal, (Journal{"A", "D"}));
}

TEST_F(TimelineTest, ContentKnowsThePlayerAndItsAssetKind) {
    // These are the names that content files use for the asset kind, the component, its operations
    // and its fields. Renaming one breaks the files that mention it.
    const auto* kind = engine::AssetTypes::instance().find("timeline");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->folder, "timelines");
    const auto* type = engine::ComponentRegistry::instance().find("TimelinePlayer");
    ASSERT_NE(type, nullptr);
    for (const char* op : {"Play", "Pause", "Resume", "Stop"}) EXPECT_NE(type->operation(op), nullptr) << op;
    for (const char* f : {"timeline", "playOnStart", "onFinished"}) EXPECT_NE(type->field(f), nullptr) << f;

    // The registered operations drive the component they are called on.
    player->setTimeline(script({{0.1, "A"}}));
    // Goes through the registered operation instead of the method, so a name bound to the wrong
    // method shows up here.
    type->operation("Play")->run(*player);
    EXPECT_TRUE(player->playing());
    type->operation("Pause")->run(*player);
    EXPECT_TRUE(player->paused());
    type->operation("Resume")->run(*player);
    EXPECT_TRUE(player->playing());
    type->operation("Stop")->run(*player);
    EXPECT_FALSE(player->playing());
}

TEST_F(TimelineTest, SceneNamesTheTimelineByReference) {
    // This world is separate from the fixture's, whose own player stays idle. Both would write to
    // the same journal.
    testing_support::TestWorld t;
    // The asset has to be added before the scene that refers to it, since references are resolved
    // while the scene loads, as the missing stages/none shows below.
    t.content.addAsset("timeline", "stages/stage1", R"({"length": 1, "tracks": [
        {"type": "calls", "calls": [{"time": 0.1, "target": "@Stage", "call": "Stage.A"}]}]})");
    t.scene("S", R"({"objects": [
        {"name": "Stage", "components": [{"type": "Stage"}]},
        {"name": "Director", "components": [{"type": "TimelinePlayer", "timeline": "timeline:stages/stage1",
            "playOnStart": true, "onFinished": [{"target": "@Stage", "call": "Stage.D"}]}]}]})");
    t.seconds(0.1);
    EXPECT_EQ(journal, (Journal{"A"}));
    t.seconds(1);
    EXPECT_EQ(journal, (Journal{"A", "D"}));
    EXPECT_THROW(t.scene("Bad", R"({"objects": [{"name": "D", "components": [
        {"type": "TimelinePlayer", "timeline": "timeline:stages/none"}]}]})"), engine::ContentError);
}

TEST_F(TimelineTest, SpawnsTrackPlacesEachRepeatAtItsTimeTakingThePositionsInTurn) {
    // The entries unfold to 2, 3 and 3 placings. The first has two positions and no repeat, so
    // both are placed at 0.5. The last has two positions for three repeats and takes them in turn
    // as first, second, first, at 0.6, 0.8 and 1.0.
    const auto t = timeline(R"({"length": 1, "tracks": [{"type": "spawns", "target": "@Stage:Nest", "spawns": [
        {"time": 0.5, "spawn": "template:egg", "at": [[3, 1], [4, 2]]},
        {"time": 0.1, "spawn": "egg", "at": [2, -1], "repeat": 3, "every": 0.1},
        {"time": 0.6, "spawn": "egg", "at": [[0, 1], [0, 2]], "repeat": 3, "every": 0.2}]}]})");
    // Repeats are already unfolded and sorted when the asset is loaded, so the front entry is the
    // egg at 0.1 that stands second in the file.
    ASSERT_EQ(t->spawns.size(), 8u);
    EXPECT_EQ(t->spawns.front().time, 0.1);
    EXPECT_EQ(t->spawns.front().target, "Stage");
    player->play(t);
    frames(61);
    // Frame numbers count from the first tick; a placing fires in the first update at or past its time.
    EXPECT_EQ(journal, (Journal{"egg 6 2.000000,-1.000000", "egg 12 2.000000,-1.000000", "egg 18 2.000000,-1.000000",
                                "template:egg 30 3.000000,1.000000", "template:egg 30 4.000000,2.000000",
                                "egg 36 0.000000,1.000000", "egg 48 0.000000,2.000000", "egg 60 0.000000,1.000000"}))
        << "a list of positions without repeat is placed once each, all at its time";
}

TEST_F(TimelineTest, BadFilesNameTheFieldAndProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is a part of the message, and indices in field paths count from zero. In
    // the case with "every" 0.3 the spawns fall at 0.5, 0.8 and 1.1, and the last lies beyond the
    // length of 1.
    const Case cases[] = {
        {R"({"tracks": []})", "timelines/test.json: field \"length\": expected a number, got null"},
        {R"({"length": 1, "lenght": 2, "tracks": []})", "field \"lenght\": unknown key"},
        {R"({"length": -1, "tracks": []})", "field \"length\": the length cannot be negative"},
        {R"({"length": 1, "tracks": [{"type": "audio"}]})", "field \"tracks[0].type\": unknown track type \"audio\""},
        {R"({"length": 1, "tracks": [{"type": "calls", "calls": [{"time": 2, "target": "@Stage", "call": "Stage.A"}]}]})",
         "field \"tracks[0].calls[0].time\": a call must lie within the timeline"},
        {R"({"length": 1, "tracks": [{"type": "calls", "calls": [{"time": 0.5, "target": "@Stage", "call": "Stage.Kick"}]}]})",
         "field \"tracks[0].calls[0]\": unknown operation \"Stage.Kick\""},
        {R"({"length": 1, "tracks": [{"type": "activation", "object": "A", "spans": [[0.5, 0.2]]}]})",
         "field \"tracks[0].spans[0]\": a span needs 0 <= start < end"},
        {R"({"length": 1, "tracks": [{"type": "activation", "object": "A", "spans": [[0, 1]]},
                                     {"type": "activation", "object": "A", "spans": [[0, 1]]}]})",
         "field \"tracks[1].object\": \"A\" already has an activation track"},
        {R"({"length": 1, "tracks": [{"type": "transform", "object": "A",
              "keys": [{"time": 1, "position": [0, 0]}, {"time": 0.5, "position": [1, 0]}]}]})",
         "field \"tracks[0].keys[1].time\": keys must be in time order"},
        {R"({"length": 1, "tracks": [{"type": "transform", "object": "A", "keys": [{"time": 0, "position": "left"}]}]})",
         "field \"tracks[0].keys[0].position\": expected an array of 2–3 numbers"},
        {R"({"length": 1, "tracks": [{"type": "calls", "spans": []}]})", "field \"tracks[0].spans\": unknown key"},
        {R"({"length": 1, "tracks": [{"type": "spawns", "target": "@Stage", "spawns": []}]})",
         "field \"tracks[0].target\": a spawns track targets \"@Object:Component\""},
        {R"({"length": 1, "tracks": [{"type": "spawns", "target": "@Stage:Stage", "spawns": []}]})",
         "field \"tracks[0].target\": \"Stage\" places nothing"},
        {R"({"length": 1, "tracks": [{"type": "spawns", "target": "@Stage:Nest", "spawns": [
              {"time": 0.5, "spawn": "egg", "at": [0, 0]}, {"time": 0.5, "spawn": "hen", "at": [0, 0]}]}]})",
         "field \"tracks[0].spawns[1].spawn\": no \"hen\" to place"},
        {R"({"length": 1, "tracks": [{"type": "spawns", "target": "@Stage:Nest", "spawns": [
              {"time": 0.5, "spawn": "egg", "at": [0, 0], "repeat": 0}]}]})",
         "field \"tracks[0].spawns[0].repeat\": a spawn repeats 1 to 1000 times"},
        {R"({"length": 1, "tracks": [{"type": "spawns", "target": "@Stage:Nest", "spawns": [
              {"time": 0.5, "spawn": "egg", "at": [0, 0], "repeat": 2}]}]})",
         "field \"tracks[0].spawns[0].every\": repeats need a positive interval"},
        {R"({"length": 1, "tracks": [{"type": "spawns", "target": "@Stage:Nest", "spawns": [
              {"time": 0.5, "spawn": "egg", "at": [0, 0], "repeat": 3, "every": 0.3}]}]})",
         "field \"tracks[0].spawns[0].time\": every spawn must lie within the timeline"},
        {R"({"length": 1, "tracks": [{"type": "spawns", "target": "@Stage:Nest", "spawns": [
              {"time": 0.5, "spawn": "egg", "at": [[0, 0], "up"]}]}]})",
         "field \"tracks[0].spawns[0].at[1]\": expected an array of 2–3 numbers"},
        {R"({"length": 1, "tracks": [{"type": "spawns", "target": "@Stage:Nest", "spawns": [
              {"time": 0.5, "spawn": "egg", "where": [0, 0]}]}]})",
         "field \"tracks[0].spawns[0].where\": unknown key"},
    };
    for (const auto& c : cases) {
        // Stays empty when the file loads without an error. The search below then finds nothing,
        // so a bad file that is accepted fails the test.
        std::string message;
        try {
            timeline(c.text);
        } catch (const engine::ContentError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << "file: " << c.text << "\nmessage: " << message;
    }
}

}  // namespace
