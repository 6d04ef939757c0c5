/*
 * Tests the Animator, a state machine loaded from JSON, on a small boss with one child. The
 * fixture registers the component types and behaviours, loads the controller text and advances the
 * world in steps of 1/60 second; the tests set parameters or call play, then read the current
 * state, the counters that events raise and the transforms that curves move. Frame counts are
 * chosen to stop just before or exactly on an event or a clip's end, so a change of step or clip
 * length changes the expected numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AnimationTestContext.hpp"
#include "platform/engine/AnimationComponents.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/AnimatorBehaviours.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "support/TestWorld.hpp"

using engine::Animator;
using engine::AnimatorController;
using testing_support::loadAsset;

namespace {

// One step of the simulated clock: 30 steps make the 0.5 seconds at which Idle attacks, and 60
// make one pass of Idle.
constexpr float kFrame = 1.0f / 60.0f;

// A boss whose attack operations are called by its animation's events.
struct Boss : engine::Component {
    // Each counter rises by one per event call, so a test can tell a missed event from one that
    // fired twice.
    int ticks = 0;
    int attacks = 0;
    void Tick() { ++ticks; }
    void Attack() { ++attacks; }
};

// Idle loops and attacks halfway through every pass; the parameters lead away from it.
constexpr const char* kBossController = R"({
    "parameters": {"AttackMotion": -1, "Shot": false, "Hp": 10},
    "defaultState": "Idle",
    "states": {
        "Idle": {"length": 1, "loop": true,
                 "events": [{"time": 0.5, "call": "Boss.Attack"}, {"time": 0, "call": "Boss.Tick"}],
                 "transitions": [
                     {"to": "Motion1", "conditions": [{"param": "AttackMotion", "op": "==", "value": 1}]},
                     {"to": "Weak", "conditions": [{"param": "Hp", "op": "<", "value": 3}]},
                     {"to": "Healed", "conditions": [{"param": "Hp", "op": ">", "value": 10}]},
                     {"to": "Closed", "conditions": [{"param": "Shot", "op": "!=", "value": true}, {"param": "Hp", "value": 5}]}]},
        "Choose": {"behaviours": ["PickTwo"],
                   "transitions": [{"to": "Motion2", "conditions": [{"param": "AttackMotion", "value": 2}]},
                                   {"to": "Idle"}]},
        "Motion1": {"length": 0.5, "events": [{"time": 0.5, "call": "Boss.Attack"}],
                    "transitions": [{"to": "Idle", "exitTime": 1}]},
        "Motion2": {"length": 0.5},
        "Weak": {}, "Healed": {}, "Closed": {},
        "Open": {"length": 0.25},
        "Slide": {"length": 1, "curves": [
            {"property": "position.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 4}]},
            {"object": "Arm", "property": "scale.x", "keys": [{"time": 0.5, "value": 1}, {"time": 1, "value": 3}]},
            {"object": "Arm", "property": "rotation", "keys": [{"time": 0, "value": 90}]}]},
        "Shoot": {"length": 1, "events": [{"time": 0.25, "object": "Arm", "call": "Boss.Attack"}]}},
    "anyState": [{"to": "Open", "conditions": [{"param": "Shot", "value": true}]}]
})";

// Holds a fresh world for each test. The members are initialised in the order they are declared,
// and both objects are created from the world, so the world has to stay first.
struct AnimatorTest : ::testing::Test {
    engine::World world;
    engine::GameObject& object = world.createObject("Boss");
    engine::GameObject& arm = world.createObject("Arm", &object);
    Boss* boss = nullptr;
    // The child carries its own Boss, so an event aimed at Arm can be told from one that reached
    // the parent.
    Boss* armBoss = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        // The log is shared between tests; clearing it keeps messages from an earlier test from
        // satisfying a search in a later one.
        engine::Log::clear();
        engine::registerAnimationComponents();
        // Must come before the controller is loaded, because loading looks up each event's
        // component and operation in the registry and fails on an unknown one.
        engine::ComponentRegistry::instance().add<Boss>("Boss").op("Tick", &Boss::Tick).op("Attack", &Boss::Attack);
        // The registry of behaviours is also shared. Adding PickTwo here puts the fixed choice of
        // 2 back after the test that swaps in a random one.
        engine::AnimatorBehaviours::instance().add("PickTwo", [](Animator& a) { a.setInteger("AttackMotion", 2); });
        boss = &object.add<Boss>();
        armBoss = &arm.add<Boss>();
        animator = &object.add<Animator>();
        animator->setController(controller(kBossController));
    }
    // Goes through the asset loader under the name test, which is why load errors speak of
    // animators/test.json.
    static std::shared_ptr<const AnimatorController> controller(const std::string& text) {
        return loadAsset<AnimatorController>("animator", "test", text);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
};

// Setting a controller enters no state by itself. The first update enters Idle, fires its event at
// time 0 and then still advances by the whole frame, 1/60 of a clip one second long.
TEST_F(AnimatorTest, DefaultStateIsEnteredOnTheFirstUpdate) {
    EXPECT_EQ(animator->currentState(), "");
    frames(1);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(boss->ticks, 1) << "an event at 0 fires on entry";
    EXPECT_NEAR(animator->normalizedTime(), 1.0f / 60, 1e-5f);
}

TEST_F(AnimatorTest, TransitionsFollowIntAndBoolParameters) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"int ==", [](Animator& a) { a.setInteger("AttackMotion", 1); }, "Motion1"},
        {"int <", [](Animator& a) { a.setInteger("Hp", 2); }, "Weak"},
        {"int >", [](Animator& a) { a.setInteger("Hp", 11); }, "Healed"},
        {"bool != and int ==", [](Animator& a) { a.setInteger("Hp", 5); }, "Closed"},
        {"bool == from any state", [](Animator& a) { a.setBool("Shot", true); }, "Open"},
        {"no condition holds", [](Animator& a) { a.setInteger("AttackMotion", 3); }, "Idle"},
    };
    // The cases share one animator. Play and the three resets bring it back to Idle with the
    // initial values; a Shot left true would lead straight to Open. Hp at 10 meets neither its < 3
    // nor its > 10 condition, so Idle holds until the case changes something.
    for (const auto& c : cases) {
        animator->play("Idle");
        animator->setInteger("AttackMotion", -1);
        animator->setInteger("Hp", 10);
        animator->setBool("Shot", false);
        frames(1);
        c.set(*animator);
        // A parameter only takes effect when the next update tests the transitions.
        frames(1);
        EXPECT_EQ(animator->currentState(), c.expected) << c.what;
    }
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnTarget) {
    frames(1);
    // Shot stays true for the rest of the test, so the any-state condition holds on every frame
    // while Open is already playing.
    animator->setBool("Shot", true);
    frames(1);
    ASSERT_EQ(animator->currentState(), "Open");
    frames(10);
    EXPECT_EQ(animator->currentState(), "Open");
    // Ten frames are 0.167 seconds, or about 0.67 of the 0.25-second clip. The frame that entered
    // Open adds nothing to its time, and a restart would show a smaller value.
    EXPECT_NEAR(animator->normalizedTime(), 10 * kFrame / 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToEnd) {
    frames(1);
    animator->setInteger("AttackMotion", 1);
    frames(1);
    ASSERT_EQ(animator->currentState(), "Motion1");
    // Clears the condition that led here. Otherwise Idle would be free to go to Motion1 again.
    animator->setInteger("AttackMotion", 0);
    // Motion1 lasts 0.5 seconds, or 30 frames. After 29 it stands at 0.483, short of both its
    // event and its exit time of 1, and the next frame reaches the two together.
    frames(29);
    EXPECT_EQ(animator->currentState(), "Motion1");
    EXPECT_EQ(boss->attacks, 0);
    frames(1);
    EXPECT_EQ(boss->attacks, 1) << "the event at the clip's end fires before it leaves";
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, EventsCallTheirOperationOncePerPass) {
    frames(29);
    EXPECT_EQ(boss->attacks, 0);
    frames(1);
    EXPECT_EQ(boss->attacks, 1);
    // Now 150 frames, or 2.5 seconds: the attack was passed at 0.5, 1.5 and 2.5.
    frames(120);  // 2.5 s in all
    EXPECT_EQ(boss->attacks, 3);
    EXPECT_EQ(boss->ticks, 3) << "on entry, at 1 s and at 2 s";
    EXPECT_NEAR(animator->normalizedTime(), 2.5f, 1e-3f);
    // Goes from 2.5 to 4.5 seconds in a single step, past ticks at 3 and 4 and attacks at 3.5 and
    // 4.5, so each counter rises from 3 to 5.
    world.tick(2.0f);  // one long frame still passes each event of each pass
    EXPECT_EQ(boss->attacks, 5);
    EXPECT_EQ(boss->ticks, 5);
    EXPECT_EQ(armBoss->attacks, 0);
}

TEST_F(AnimatorTest, EventsMayCallAChildObject) {
    animator->play("Shoot");
    // Fifteen frames are 0.25 seconds, exactly the time of the event in Shoot. That event names
    // Arm as its object, so the parent's counter stays at 0.
    frames(15);
    EXPECT_EQ(armBoss->attacks, 1);
    EXPECT_EQ(boss->attacks, 0);
}

TEST_F(AnimatorTest, EnteredStateRunsItsBehavioursBeforeItsTransitions) {
    frames(1);
    // Play enters the state at once, behaviours included, so the parameter can be read without a
    // frame in between.
    animator->play("Choose");
    EXPECT_EQ(animator->getInteger("AttackMotion"), 2) << "the behaviour ran on entry";
    frames(1);
    // The second transition, to Idle, has no conditions and would hold as well. Motion2 wins
    // because it is listed first.
    EXPECT_EQ(animator->currentState(), "Motion2") << "the first transition whose condition holds";
}

TEST_F(AnimatorTest, RandomBehaviourPicksRepeatablyFromTheWorldsRandom) {
    engine::AnimatorBehaviours::instance().add("PickTwo", [](Animator& a) {
        a.setInteger("AttackMotion", a.world().random().range(0, 6));
    });
    // A controller takes its behaviours from the registry when it is loaded. The one from SetUp
    // would go on choosing 2, so it is loaded again.
    animator->setController(controller(kBossController));  // takes the behaviour as it is now
    // Seeds the world's random source and enters Choose 60 times. Each entry runs the behaviour
    // once, and no frame is needed to collect the result.
    auto picks = [this](std::uint64_t seed) {
        world.random().seed(seed);
        std::vector<int> out;
        for (int i = 0; i < 60; ++i) {
            animator->play("Choose");
            out.push_back(animator->getInteger("AttackMotion"));
        }
        return out;
    };
    const auto first = picks(3);
    EXPECT_EQ(picks(3), first);
    // The upper bound of the range is exclusive: 6 is never drawn, and the values 0 to 5 each turn
    // up. The fixed seed keeps this from depending on luck.
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(AnimatorTest, PlayRestartsTheStateFromItsBeginning) {
    // Stops at 0.75 seconds, after the first attack and before the second tick.
    frames(45);
    EXPECT_EQ(boss->ticks, 1);
    animator->play("Idle");
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(animator->normalizedTime(), 0);
    // Playing the state that is already current counts as an entry, so its event at time 0 fires
    // again, before any frame.
    EXPECT_EQ(boss->ticks, 2);
    frames(29);
    EXPECT_EQ(boss->attacks, 1) << "the attack at 0.5 s was passed once before the restart";
    frames(1);
    EXPECT_EQ(boss->attacks, 2);
}

TEST_F(AnimatorTest, CurvesMoveTheObjectAndItsChildren) {
    // Play applies the curves at time 0 straight away: the rotation, with its single key, is 90
    // without a frame having run.
    animator->play("Slide");
    EXPECT_EQ(arm.transform().localRotation(), 90);
    EXPECT_EQ(arm.transform().localScale().x, 1) << "the first key holds before it";
    frames(30);
    // At 0.5 seconds the position is halfway from 0 to 4.
    EXPECT_NEAR(object.transform().localPosition().x, 2, 1e-3f);
    frames(15);
    // At 0.75 seconds the scale is halfway between its keys at 0.5 and 1, so 1 + 0.5 * (3 - 1) =
    // 2.
    EXPECT_NEAR(arm.transform().localScale().x, 2, 1e-3f);
    // Runs to 1.75 seconds, well past the clip. Slide does not loop, so the last keys hold and the
    // values are exact.
    frames(60);
    EXPECT_EQ(object.transform().localPosition().x, 4);
    EXPECT_EQ(arm.transform().localScale().x, 3);
}

TEST_F(AnimatorTest, GameTimeDrivesItUnlessUnscaled) {
    frames(1);
    world.time().setTimeScale(0);
    frames(60);
    EXPECT_EQ(boss->attacks, 0);
    animator->unscaledTime = true;  // popups that play while the game is frozen
    // The clock stood at one frame through the freeze. Thirty more frames make 31, or 0.517
    // seconds, which passes the attack at 0.5 once.
    frames(30);
    EXPECT_EQ(boss->attacks, 1);
}

TEST_F(AnimatorTest, DisablingForgetsStateAndParameters) {
    frames(1);
    animator->setInteger("Hp", 4);
    animator->setBool("Shot", true);
    frames(1);
    ASSERT_EQ(animator->currentState(), "Open");
    // Disabling takes effect at once: there is no current state, and the parameters are back at
    // the values given in the controller, Hp at 10 and Shot at false.
    animator->setEnabled(false);
    EXPECT_EQ(animator->currentState(), "");
    EXPECT_FALSE(animator->getBool("Shot"));
    EXPECT_EQ(animator->getInteger("Hp"), 10);
    frames(60);
    EXPECT_EQ(boss->attacks, 0) << "a disabled animator calls nothing";
    animator->setEnabled(true);
    frames(1);
    // Idle and not Open: with Shot back at false, the any-state transition no longer holds.
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
    frames(1);
    animator->setInteger("DressupID", 3);
    // Hp exists but is an integer. Setting it as a bool is refused and logged, and the stored 10
    // stays.
    animator->setBool("Hp", true);
    animator->play("Nowhere");
    // Reading an unknown parameter gives 0, not the 3 that the refused call tried to store.
    EXPECT_EQ(animator->getInteger("DressupID"), 0);
    EXPECT_EQ(animator->getInteger("Hp"), 10);
    EXPECT_EQ(animator->currentState(), "Idle");
    const auto& lines = engine::Log::lines();
    auto logged = [&](const std::string& s) {
        for (const auto& l : lines)
            if (l.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("no parameter \"DressupID\""));
    EXPECT_TRUE(logged("parameter \"Hp\" is not a bool"));
    EXPECT_TRUE(logged("no state \"Nowhere\""));
}

TEST_F(AnimatorTest, ContentKnowsTheAnimatorAndItsAssetKind) {
    const auto* kind = engine::AssetTypes::instance().find("animator");
    ASSERT_NE(kind, nullptr);
    // The loader joins this folder and the asset's name to make the path that its error messages
    // show.
    EXPECT_EQ(kind->folder, "animators");
    const auto* type = engine::ComponentRegistry::instance().find("Animator");
    ASSERT_NE(type, nullptr);
    // A scene file can set a component only through its registered fields, so both must be found
    // by name.
    EXPECT_NE(type->field("controller"), nullptr);
    EXPECT_NE(type->field("unscaledTime"), nullptr);
}

TEST_F(AnimatorTest, SceneNamesTheControllerByReference) {
    // A separate world with its own content, apart from the fixture's. It still uses the component
    // types that SetUp registered, which the scene below names.
    testing_support::TestWorld t;
    t.content.addAsset("animator", "bosses/attack", kBossController);
    t.scene("S", R"({"objects": [{"name": "Boss", "components": [
        {"type": "Boss"}, {"type": "Animator", "controller": "animator:bosses/attack"}],
        "children": [{"name": "Arm"}]}]})");
    t.seconds(0.5);
    EXPECT_EQ(t.object("Boss").get<Boss>()->attacks, 1);
    EXPECT_EQ(t.object("Boss").get<Animator>()->currentState(), "Idle");
}

TEST_F(AnimatorTest, BadFilesNameTheFieldAndProblem) {
    struct Case {
        const char* text;
        // A part of the message, not all of it. Most cases give the path of the field and the
        // problem; the first also pins the file name in front.
        const char* expected;
    };
    const Case cases[] = {
        {R"({"defaultState": "A"})", "animators/test.json: field \"states\": expected an object of one or more states"},
        {R"({"defaultState": "B", "states": {"A": {}}})", "field \"defaultState\": no state \"B\""},
        {R"({"defaultState": "A", "states": {"A": {"lenght": 1}}})", "field \"states.A.lenght\": unknown key"},
        {R"({"defaultState": "A", "states": {"A": {"transitions": [{"to": "C"}]}}})",
         "field \"states.A.transitions[0].to\": no state \"C\""},
        {R"({"defaultState": "A", "parameters": {"X": 1.5}, "states": {"A": {}}})",
         "field \"parameters.X\": a parameter's initial value is an integer or a boolean"},
        {R"({"defaultState": "A", "states": {"A": {"transitions": [{"to": "A", "conditions": [{"param": "Y", "value": 1}]}]}}})",
         "field \"states.A.transitions[0].conditions[0].param\": no parameter \"Y\""},
        {R"({"defaultState": "A", "parameters": {"B": false},
             "states": {"A": {"transitions": [{"to": "A", "conditions": [{"param": "B", "value": 1}]}]}}})",
         "field \"states.A.transitions[0].conditions[0].value\": expected a boolean"},
        {R"({"defaultState": "A", "parameters": {"B": false},
             "states": {"A": {"transitions": [{"to": "A", "conditions": [{"param": "B", "op": ">", "value": true}]}]}}})",
         "a bool parameter compares with == or != only"},
        {R"({"defaultState": "A", "parameters": {"N": 0},
             "states": {"A": {"transitions": [{"to": "A", "conditions": [{"param": "N", "op": ">=", "value": 1}]}]}}})",
         "unknown comparison \">=\""},
        {R"({"defaultState": "A", "states": {"A": {"length": 1, "events": [{"time": 2, "call": "Boss.Attack"}]}}})",
         "field \"states.A.events[0].time\": an event must lie within the clip"},
        {R"({"defaultState": "A", "states": {"A": {"length": 1, "events": [{"time": 0.5, "call": "Boss.Fly"}]}}})",
         "field \"states.A.events[0].call\": unknown operation \"Boss.Fly\""},
        {R"({"defaultState": "A", "states": {"A": {"curves": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]}}})",
         "field \"states.A.curves[0].property\": unknown property \"colour\""},
        {R"({"defaultState": "A", "states": {"A": {"curves": [{"property": "rotation", "keys": []}]}}})",
         "field \"states.A.curves[0].keys\": a curve needs at least one key"},
        {R"({"defaultState": "A", "states": {"A": {"behaviours": ["Dance"]}}})",
         "field \"states.A.behaviours\": unknown behaviour \"Dance\""},
    };
    for (const auto& c : cases) {
        std::string message;
        // If the text loads without an error, the message stays empty and the search below fails,
        // so a fault that is accepted silently is reported along with its text.
        try {
            controller(c.text);
        } catch (const engine::ContentError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << "file: " << c.text << "\nmessage: " << message;
    }
}

}  // namespace
