/*
 * Checks how JSON scenes and templates become live objects, and how bad content is refused. The
 * fixture registers a component, an asset kind and two templates, then the tests load scenes or
 * instantiate templates through the world held by TestWorld. Good content is checked by reading
 * the bound fields back. Bad content must throw a ContentError whose message names the place, and
 * a failed load must leave no objects in the world. Registration has to come before loading,
 * because type names, field names and operations are looked up by their text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/AssetTypes.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "support/TestWorld.hpp"

using engine::Component;
using engine::ContentError;
using testing_support::TestWorld;

namespace {

enum class Direction { Left, LeftDown, Up };

// Two asset types of one kind, as records are: a field of one must refuse the other.
struct Fruit {
    std::string name;
};
// Shares the kind "thing" with Fruit, so a reference can name an existing asset and still be of
// the wrong type for the field.
struct Stone {
    int weight = 0;
};

}  // namespace

// The kind is the prefix in references such as "thing:apple", and it matches the name the loader
// is registered under.
template <>
struct engine::AssetKind<Fruit> {
    static constexpr const char* kind = "thing";
};

// Content spells enum values by these names. They must stay in the order of the enumerators, as a
// name's place is what ties it to its value.
template <>
struct engine::EnumNames<Direction> {
    static constexpr std::array names{"Left", "LeftDown", "Up"};
};

namespace {

// Has a field for each sort of value the tests bind: numbers, an enum, text, object and component
// references, a template, an asset and a list of calls. The members pokes and started are not
// registered, so content cannot set them; they record that a call or start() really ran.
struct Mover : Component {
    float _Speed = 1;
    int _Wait = 0;
    Direction _Direction = Direction::Left;
    std::string _Label;
    engine::Handle _Target;
    engine::ComponentHandle<Mover> _Partner;
    engine::TemplateRef _Shot;
    std::shared_ptr<const Fruit> _Fruit;
    std::vector<engine::Call> _OnDone;
    int pokes = 0;
    bool started = false;
    void Poke() { ++pokes; }
    void start() override { started = true; }
};

struct ContentTest : ::testing::Test {
    TestWorld t;
    void SetUp() override {
        // SetUp runs before each test while the registry is reached through instance(), so
        // registering the same names again has to be harmless.
        engine::ComponentRegistry::instance()
            .add<Mover>("Mover")
            .field("_Speed", &Mover::_Speed)
            .field("_Wait", &Mover::_Wait)
            .field("_Direction", &Mover::_Direction)
            .field("_Label", &Mover::_Label)
            .field("_Target", &Mover::_Target)
            .field("_Partner", &Mover::_Partner)
            .field("_Shot", &Mover::_Shot)
            .field("_OnDone", &Mover::_OnDone)
            .field("_Fruit", &Mover::_Fruit)
            .op("Poke", &Mover::Poke);
        // One loader yields both types: a file with a weight becomes a Stone, anything else a
        // Fruit. That makes "rock" a thing that a Fruit field must refuse.
        engine::AssetTypes::instance().add("thing", "things", [](const nlohmann::json& file, engine::LoadContext&) {
            if (file.contains("weight")) return engine::AssetRef::of(std::make_shared<const Stone>(Stone{file["weight"].get<int>()}));
            return engine::AssetRef::of(std::make_shared<const Fruit>(Fruit{file.value("name", "")}));
        });
        t.content.addAsset("thing", "apple", R"({"name": "apple"})");
        t.content.addAsset("thing", "rock", R"({"weight": 3})");
        t.content.addTemplate("enemies/base", R"({"name": "Ene", "tag": "Ene001_Yudetama",
            "components": [{"type": "Mover", "_Speed": 1}],
            "children": [{"name": "Gun", "components": [{"type": "Mover", "_Label": "gun"}]}]})");
        // The keys of "set" are paths below the template's root, with the empty path meaning the
        // root itself. Beneath a path come the component type and then the fields to replace;
        // fields not mentioned keep the base's values.
        t.content.addTemplate("enemies/fast", R"({"base": "enemies/base",
            "set": {"": {"Mover": {"_Speed": 2, "_Direction": "LeftDown"}}, "Gun": {"Mover": {"_Wait": 3}}}})");
    }

    // Loads the text as scene "Bad", which is why messages speak of scenes/Bad.json. A load that
    // succeeds returns an empty string, in which no expected text is found, so the calling test
    // fails. Exceptions of other types are not caught here.
    std::string loadError(const std::string& sceneJson) {
        try {
            t.scene("Bad", sceneJson);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ContentTest, FieldsAndReferencesBind) {
    // A refers to B and B/Inner before they appear in the file, so references can only be resolved
    // once the objects exist. The same "@B" gives an object to a Handle and that object's Mover to
    // a ComponentHandle.
    t.scene("S", R"({"objects": [
        {"name": "A", "position": [1, 2], "components": [{"type": "Mover", "_Speed": 3.5, "_Direction": "Up",
            "_Target": "@B/Inner", "_Partner": "@B", "_Shot": "template:enemies/fast", "_Fruit": "thing:apple",
            "_OnDone": [{"target": "@B", "call": "Mover.Poke"}]}]},
        {"name": "B", "components": [{"type": "Mover"}], "children": [{"name": "Inner"}]}]})");
    auto* a = t.object("A").get<Mover>();
    EXPECT_FLOAT_EQ(a->_Speed, 3.5f);
    EXPECT_EQ(a->_Direction, Direction::Up);
    EXPECT_EQ(a->_Target.get(), &t.object("B/Inner"));
    EXPECT_EQ(a->_Partner.get(), t.object("B").get<Mover>());
    EXPECT_EQ(a->_Shot.name, "enemies/fast");
    ASSERT_TRUE(a->_Fruit);
    EXPECT_EQ(a->_Fruit->name, "apple");
    // A position of two numbers leaves z at 0.
    EXPECT_EQ(t.object("A").transform().position(), (engine::Vec3{1, 2, 0}));
    ASSERT_EQ(a->_OnDone.size(), 1u);
    // The bound call finds its target in the world it is given, so Poke runs on B and not on A,
    // which holds the call.
    a->_OnDone[0].invoke(t.world);
    EXPECT_EQ(t.object("B").get<Mover>()->pokes, 1);
}

TEST_F(ContentTest, VariantOverridesItsBase) {
    auto& e = t.world.instantiate("enemies/fast", {4, 0, 0});
    EXPECT_EQ(e.tag(), "Ene001_Yudetama");
    // The object remembers the template that was asked for, not the base it was built from.
    EXPECT_EQ(e.templateName(), "enemies/fast");
    EXPECT_FLOAT_EQ(e.get<Mover>()->_Speed, 2);
    EXPECT_EQ(e.get<Mover>()->_Direction, Direction::LeftDown);
    // The label comes from the base and the wait from the variant, which shows that overriding one
    // field of a child's component keeps the others.
    EXPECT_EQ(e.findChild("Gun")->get<Mover>()->_Label, "gun");
    EXPECT_EQ(e.findChild("Gun")->get<Mover>()->_Wait, 3);
    EXPECT_EQ(e.transform().position(), (engine::Vec3{4, 0, 0}));
}

TEST_F(ContentTest, TemplateCopiedUnderALiveObjectWakesAndRuns) {
    auto& holder = t.world.createObject("Holder");
    auto& copy = t.world.instantiate("enemies/fast", {1, 1, 0}, 0, &holder);
    // The copy and its child are awake as soon as instantiate returns, while start() waits for the
    // next frame.
    EXPECT_TRUE(copy.awake());
    EXPECT_TRUE(copy.findChild("Gun")->awake());
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_EQ(copy.transform().position(), (engine::Vec3{1, 1, 0}));
    t.frames(1);
    EXPECT_TRUE(copy.get<Mover>()->started);
    EXPECT_TRUE(copy.findChild("Gun")->get<Mover>()->started);
    // The variant gives no name of its own, so the path uses "Ene" from the base.
    EXPECT_EQ(t.world.findByPath("Holder/Ene/Gun"), copy.findChild("Gun"));
}

TEST_F(ContentTest, SceneMayPlaceATemplateWithOverrides) {
    // The placement replaces the root's name, position and one field. The Gun child still comes
    // from the template and is then found under the new name.
    t.scene("S", R"({"objects": [{"template": "enemies/base", "name": "Boss", "position": [2, 0],
                                  "set": {"": {"Mover": {"_Speed": 9}}}}]})");
    EXPECT_FLOAT_EQ(t.object("Boss").get<Mover>()->_Speed, 9);
    EXPECT_NE(t.world.findByPath("Boss/Gun"), nullptr);
}

struct BadCase {
    const char* scene;
    const char* expected;  // substrings of the message: the file, the object and the field
};

TEST_F(ContentTest, BadFilesNameTheFileObjectAndField) {
    // Range is checked at several stages. 1e400 does not fit a double, so it is refused for the
    // file as a whole with no object named. 1e39 fits a double but not a float, whose largest
    // value is about 3.4e38, so the object and field are known. 5000000000 is beyond the
    // 2147483647 that a 32-bit int holds. Nested objects are named by path, as in "P/A", and list
    // entries by index, as in "_OnDone[0]".
    const BadCase cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scenes/Bad.json: object \"A\": field \"components[0]\": unknown component \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "_Sped": 1}]}]})",
         "scenes/Bad.json: object \"A\": field \"Mover._Sped\": unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "_Speed": "fast"}]}]})",
         "object \"A\": field \"Mover._Speed\": expected a number, got string"},
        {R"({"objects": [{"name": "P", "children": [{"name": "A", "components": [{"type": "Mover", "_Wait": 1.5}]}]}]})",
         "object \"P/A\": field \"Mover._Wait\": expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "_Target": "@Missing"}]}]})",
         "object \"A\": field \"Mover._Target\": no object \"Missing\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "_OnDone": [{"target": "@A", "call": "Mover.Kick"}]}]}]})",
         "field \"Mover._OnDone[0]\": unknown operation \"Mover.Kick\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "_Direction": "Down"}]}]})",
         "field \"Mover._Direction\": unknown value \"Down\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "_Shot": "template:none"}]}]})",
         "field \"Mover._Shot\": no template \"none\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "_Fruit": "thing:rock"}]}]})",
         "field \"Mover._Fruit\": thing \"rock\" is not of the type this field takes"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "_Fruit": "thing:pear"}]}]})",
         "field \"Mover._Fruit\": no thing \"pear\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "object \"A\": field \"colour\": unknown key"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "_Wait": 5000000000}]}]})",
         "field \"Mover._Wait\": the number 5000000000 is out of range"},
        {R"({"objects": [{"template": "../../etc/passwd"}]})", "no template"},
        {R"({"objects": [)", "scenes/Bad.json: not valid JSON"},
        {R"({"objects": [{"name": "A", "position": [1e400, 0]}]})", "scenes/Bad.json: a number out of range"},
        {R"({"objects": [{"name": "A", "position": [1e39, 0]}]})", "object \"A\": field \"position\": the number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "_Speed": -1e300}]}]})",
         "field \"Mover._Speed\": the number -1e+300 is out of range"},
    };
    for (const auto& c : cases) {
        const std::string message = loadError(c.scene);
        EXPECT_NE(message.find(c.expected), std::string::npos) << "scene: " << c.scene << "\nmessage: " << message;
        EXPECT_EQ(t.world.findByPath("A"), nullptr) << "a failed load leaves nothing behind after the frame";
        // The cases share one world, so a frame runs after each load to finish any pending removal
        // before the next.
        t.frames(1);
    }
}

TEST_F(ContentTest, FailedLoadLeavesNoHalfObjects) {
    // Good is valid and listed first, but the unknown component in A must undo the whole load, not
    // just A.
    loadError(R"({"objects": [{"name": "Good"}, {"name": "A", "components": [{"type": "Nope"}]}]})");
    t.frames(1);
    EXPECT_EQ(t.world.findByPath("Good"), nullptr);
}

TEST_F(ContentTest, UnknownSceneAndBadVariantBase) {
    EXPECT_THROW(t.world.loadSceneNow("Nowhere"), ContentError);
    // Each template names the other as its base, so following the bases would never end.
    t.content.addTemplate("loop/a", R"({"base": "loop/b"})");
    t.content.addTemplate("loop/b", R"({"base": "loop/a"})");
    EXPECT_THROW(t.world.instantiate("loop/a", {}), ContentError);
    // An override for a path the base does not have is an error rather than being skipped, so a
    // misspelt child name shows up.
    t.content.addTemplate("bad/set", R"({"base": "enemies/base", "set": {"NoChild": {"Mover": {}}}})");
    try {
        t.world.instantiate("bad/set", {});
        // Reached only if nothing was thrown; without it, a template that was wrongly accepted
        // would pass the test.
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("templates/bad/set.json: object \"NoChild\""), std::string::npos) << e.what();
    }
}

// Content that would build for ever or overflow the stack: refused with the file and the place.
TEST_F(ContentTest, EndlessOrDeepTreesAreRefused) {
    // The 5000 levels are opened and never closed. The depth limit must therefore stop the parser
    // on the way down, before it reaches the end and reports invalid JSON.
    std::string deepScene = R"({"objects": [)";
    for (int i = 0; i < 5000; ++i) deepScene += R"({"name": "A", "children": [)";
    t.content.addTemplate("loop/self", R"({"name": "Self", "children": [{"template": "loop/self"}]})");
    // Outer and inner place each other, so neither contains itself directly. The loop shows only
    // when the chain of templates being built is followed.
    t.content.addTemplate("loop/outer", R"({"name": "Outer", "children": [{"name": "Hold", "children": [{"template": "loop/inner"}]}]})");
    t.content.addTemplate("loop/inner", R"({"name": "Inner", "children": [{"template": "loop/outer"}]})");
    // Three templates of 25 levels each, one at the bottom of the other: deep, but no loop.
    const auto chainTo = [](const std::string& bottom) {
        // Wraps the bottom in 25 parents. A template placed at the bottom becomes that object
        // itself, so deep/c is 26 levels, deep/b 25 + 26 = 51 and deep/a 25 + 51 = 76. Only the
        // last goes past the limit of 64, which shows that depth is counted across templates and
        // not for each file alone.
        std::string tree = bottom.empty() ? R"({"name": "N"})" : R"({"template": ")" + bottom + R"("})";
        for (int i = 0; i < 25; ++i) tree = R"({"name": "N", "children": [)" + tree + "]}";
        return tree;
    };
    t.content.addTemplate("deep/a", chainTo("deep/b"));
    t.content.addTemplate("deep/b", chainTo("deep/c"));
    t.content.addTemplate("deep/c", chainTo(""));
    struct Case {
        std::string scene;
        std::string expected;
    };
    const Case cases[] = {
        {deepScene, "scenes/Bad.json: nested deeper than"},
        {R"({"objects": [{"template": "loop/self"}]})", "template \"loop/self\" is placed among its own children"},
        {R"({"objects": [{"template": "loop/outer"}]})",
         "scenes/Bad.json: object \"Outer/Hold/Inner\": field \"template\": template \"loop/outer\" is placed among its own children"},
        {R"({"objects": [{"template": "deep/b"}, {"template": "deep/a"}]})", "objects nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        const std::string message = loadError(c.scene);
        EXPECT_NE(message.find(c.expected), std::string::npos) << "message: " << message;
        t.frames(1);
        // The frame has run by now, so even objects built before the error was found must be gone.
        EXPECT_TRUE(t.world.objects().empty()) << c.expected;
    }
    try {
        // With no scene involved, the message names the template's file. The object named is Hold,
        // the parent under which loop/inner would be placed a second time.
        t.world.instantiate("loop/inner", {});
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("templates/loop/inner.json: object \"Inner/Outer/Hold\""), std::string::npos)
            << e.what();
    }
}

}  // namespace
