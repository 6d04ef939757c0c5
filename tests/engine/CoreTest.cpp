/*
 * Checks the order in which the world calls components and when its changes take effect: starting,
 * updating, activation, destruction, scene changes, transforms and fixed steps. Recorder
 * components append their callbacks to one shared journal, and the tests compare it with the exact
 * order expected. SetUp empties the journal before each test; some tests clear it again after a
 * first frame to leave the setup calls out. Frames advance only through TestWorld, so nothing runs
 * between a change and the check after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.hpp"
#include "support/TestWorld.hpp"

using engine::Component;
using engine::GameObject;
using testing_support::TestWorld;

namespace {

// Shared by the Recorders of a test, so calls from different objects appear in the order they
// really happened.
std::vector<std::string> journal;

// The label can come from the constructor, when code adds the component, or from the registered
// field, when a scene does.
struct Recorder : Component {
    explicit Recorder(std::string l = "r") : label(std::move(l)) {}
    std::string label;
    void onCreate() override { journal.push_back(label + ".create"); }
    void onEnable() override { journal.push_back(label + ".enable"); }
    void onDisable() override { journal.push_back(label + ".disable"); }
    void start() override { journal.push_back(label + ".start"); }
    void update() override { journal.push_back(label + ".update"); }
    void lateUpdate() override { journal.push_back(label + ".late"); }
    void onDestroy() override { journal.push_back(label + ".destroy"); }
};

// Creates an object in the middle of an update, once only. The done flag keeps later frames from
// adding more.
struct Spawner : Component {
    void update() override {
        if (done) return;
        done = true;
        auto& child = world().createObject("made");
        child.add<Recorder>("made");
    }
    bool done = false;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        engine::ComponentRegistry::instance().add<Recorder>("Recorder").field("label", &Recorder::label);
    }
    TestWorld t;
};

TEST_F(CoreTest, StartRunsBeforeFirstUpdateAndLateUpdateAfter) {
    t.scene("S", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a"}]}]})");
    // The entries read "a" and not the default "r", so the fields are bound before onCreate runs.
    // Loading creates and enables at once, but start waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable"}));
    t.frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late", "a.update",
                                                 "a.late"}));
}

TEST_F(CoreTest, ObjectMadeDuringUpdateStartsNextFrame) {
    auto& o = t.world.createObject("spawner");
    o.add<Spawner>();
    t.frames(1);
    // The new component is created and enabled inside the running update, yet gets neither start
    // nor update in that frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"made.create", "made.enable"}));
    t.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"made.create", "made.enable", "made.start", "made.update", "made.late"}));
}

TEST_F(CoreTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& o = t.world.createObject("doomed");
    o.add<Recorder>("d");
    t.frames(1);
    journal.clear();
    t.world.destroy(o);
    EXPECT_NE(t.world.find("doomed"), nullptr) << "still there until the frame ends";
    t.frames(1);
    // A destroyed object still gets its update and late update for the frame, and is disabled
    // before it is destroyed. There is no second start, as the journal was cleared after the first
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"d.update", "d.late", "d.disable", "d.destroy"}));
    EXPECT_EQ(t.world.findByPath("doomed"), nullptr);
}

TEST_F(CoreTest, DeactivatingAParentDisablesChildrenAndStopsTheirUpdates) {
    t.scene("S", R"({"objects": [{"name": "P", "children": [
        {"name": "C", "components": [{"type": "Recorder", "label": "c"}]}]}]})");
    t.frames(1);
    journal.clear();
    t.object("P").setActive(false);
    EXPECT_FALSE(t.object("P/C").activeInHierarchy());
    // The child's own flag stays set while the parent is off, which is how it comes back when the
    // parent does.
    EXPECT_TRUE(t.object("P/C").activeSelf());
    t.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));
    t.object("P").setActive(true);
    t.frames(1);
    // Enabling again repeats onEnable but not start, which ran in the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable", "c.enable", "c.update", "c.late"}));
}

TEST_F(CoreTest, LookupsByNameTagAndPathSeeOnlyActiveObjectsWhereTheySay) {
    t.scene("S", R"({"objects": [
        {"name": "E1", "tag": "Enemy"},
        {"name": "E2", "tag": "Enemy", "active": false},
        {"name": "E3", "tag": "Enemy", "children": [{"name": "Gun", "tag": "Enemy"}]}]})");
    // E1, E3 and the nested Gun count; E2 carries the tag but is inactive.
    EXPECT_EQ(t.world.findAllWithTag("Enemy").size(), 3u);
    EXPECT_EQ(t.world.find("E2"), nullptr);
    // By default findByPath also sees inactive objects, unlike find; passing false leaves them
    // out.
    EXPECT_NE(t.world.findByPath("E2"), nullptr);
    EXPECT_EQ(t.world.findByPath("E2", false), nullptr);
    EXPECT_EQ(t.world.findByPath("E3/Gun")->name(), "Gun");
    EXPECT_EQ(t.world.findWithTag("Enemy")->name(), "E1");
}

TEST_F(CoreTest, SceneLoadKeepsPersistentObjectsAndDropsTheRest) {
    t.content.addScene("Next", R"({"objects": [{"name": "N"}]})");
    t.scene("First", R"({"objects": [{"name": "Keep", "components": [{"type": "Recorder", "label": "k"}]},
                                     {"name": "Drop", "components": [{"type": "Recorder", "label": "x"}]}]})");
    // Must be called before the load runs, because objects not marked are destroyed with the old
    // scene.
    t.world.keepAcrossScenes(t.object("Keep"));
    t.frames(1);
    journal.clear();
    t.world.loadScene("Next");
    EXPECT_EQ(t.world.activeSceneName(), "First") << "the load is deferred to the end of the frame";
    t.frames(1);
    EXPECT_EQ(t.world.activeSceneName(), "Next");
    EXPECT_NE(t.world.findByPath("Keep"), nullptr);
    EXPECT_EQ(t.world.findByPath("Drop"), nullptr);
    EXPECT_NE(t.world.findByPath("N"), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "x.destroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "k.destroy"), journal.end());
}

TEST_F(CoreTest, HandleTellsWhenItsObjectIsGone) {
    auto& o = t.world.createObject("gone");
    engine::Handle h = o.handle();
    EXPECT_EQ(h.get(), &o);
    t.world.destroy(o);
    t.frames(1);
    // After the frame o refers to a destroyed object and must not be touched; only the handle can
    // still be asked.
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_FALSE(h);
}

TEST_F(CoreTest, TransformsComposeThroughParents) {
    auto& parent = t.world.createObject("p");
    auto& child = t.world.createObject("c", &parent);
    parent.transform().setPosition({1, 2, 0});
    parent.transform().setRotation(90);
    // The parent's quarter turn takes the local (1, 0) to (0, 1), and adding its position (1, 2)
    // gives (1, 3).
    child.transform().setLocalPosition({1, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-5);
    EXPECT_NEAR(child.transform().position().y, 3.0f, 1e-5);
    // Setting a world position under a turned and moved parent must convert it back to a local
    // one, or the child would end up elsewhere.
    child.transform().setPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-5);
    EXPECT_NEAR(child.transform().position().y, 0.0f, 1e-5);
}

TEST_F(CoreTest, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    auto& c = t.world.createObject("c").add<Counter>();
    // The first frame is run apart and its steps dropped, so the counts below cover whole seconds
    // only.
    t.frames(1);  // start
    c.steps = 0;
    t.seconds(1.0);
    // 50 steps a second means a fixed step of 0.02 seconds of scaled time.
    EXPECT_EQ(c.steps, 50);
    t.world.time().setTimeScale(0.25f);
    c.steps = 0;
    t.seconds(1.0);
    // A quarter of the speed is 12.5 steps' worth of time, so 12 or 13 may fall within the second,
    // depending on what was left over before it.
    EXPECT_NEAR(c.steps, 12, 1);
    t.world.time().setTimeScale(0);
    c.steps = 0;
    t.seconds(1.0);
    EXPECT_EQ(c.steps, 0);
}

}  // namespace
