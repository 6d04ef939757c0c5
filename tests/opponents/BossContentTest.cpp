/*
 * Checks the three boss templates in the content folder, then templates written inside the tests
 * that are wrong on purpose. Templates are placed in an OpponentWorld, which runs frames and
 * records cues and log text, and the tests read the resulting components, animator states and
 * positions. The content tests look at the loaded data, at a long run of the fight and at the link
 * to the shared Kinds record. The rest separate mistakes that must stop a template from loading
 * with a ContentError from mistakes that are only logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "OpponentWorld.hpp"
#include "opponents/EneBossSetting.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ContentError.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "state/KindCatalogue.hpp"
#include "support/ArtSprites.hpp"

using opponent_tests::OpponentWorld;

namespace {

// Each name serves three times: as the template's name under bosses/, as the tag of the placed
// object, and as the key that finds its entry in the Kinds record. Renaming a boss means changing
// all of them together.
constexpr const char* kBosses[] = {"Ene101_Medamaya", "Ene102_Princess", "Ene103_Carbonara"};
// These are state names in each boss's animator controller, so they are looked up with findState
// and compared with currentState. They are not the names of the operations the clips call.
constexpr const char* kAttacks[] = {"AttackA", "AttackB", "AttackC"};

TEST(BossContent, EachBossHasItsTagPointsGaugeAndThreeAttacksThatFireDifferently) {
    OpponentWorld w;
    w.content.setSpriteNames(testing_support::artSpriteNames());
    for (const char* name : kBosses) {
        SCOPED_TRACE(name);
        engine::GameObject* boss = nullptr;
        // instantiate returns a reference, so its address is kept in a pointer declared outside
        // the macro, whose statement is a scope of its own.
        ASSERT_NO_THROW(boss = &w.world.instantiate(std::string("bosses/") + name, {}));
        EXPECT_EQ(boss->tag(), name);
        auto* setting = boss->get<game::EneBossSetting>();
        ASSERT_NE(setting, nullptr);
        EXPECT_NE(setting->_Score, nullptr);
        EXPECT_GE(setting->_EneHP, 1);
        EXPECT_TRUE(setting->_Ammunition);
        EXPECT_TRUE(setting->_EneHPGage);
        EXPECT_NE(setting->_IngameInitializer.operation, nullptr);
        EXPECT_EQ(setting->_EneBullet.size(), 5u);
        auto* animator = boss->get<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        const auto controller = animator->controller();
        ASSERT_NE(controller, nullptr);
        // A volley is the multiset of shot operations one attack state calls, so repeated shots
        // count but their order and timing do not. Two attacks that differ only in timing would
        // collapse into one entry and fail the check for three.
        std::set<std::multiset<std::string>> patterns;
        for (const char* attack : kAttacks) {
            const auto state = controller->findState(attack);
            ASSERT_TRUE(state) << attack;
            std::multiset<std::string> shots;
            // rfind with position 0 tests for a prefix: "EneAttack02" counts as a shot, while
            // "EneRushAttack" does not. Plain "EneAttack" has no 0 after it and so needs its own
            // comparison.
            for (const auto& e : controller->states[*state].events)
                if (e.call.operation->name.rfind("EneAttack0", 0) == 0 || e.call.operation->name == "EneAttack")
                    shots.insert(e.call.operation->name);
            EXPECT_FALSE(shots.empty()) << attack << " fires bullets";
            patterns.insert(shots);
        }
        EXPECT_EQ(patterns.size(), 3u) << "three different volleys";
        // The three bosses share this world, so each is destroyed and a frame is run before the
        // next one is placed.
        w.world.destroy(*boss);
        w.frames(1);
    }
}

TEST(BossContent, EachBossEntersThenPlaysEveryAttackAndFires) {
    for (const char* name : kBosses) {
        SCOPED_TRACE(name);
        // A new world for each boss keeps the cue count below to that boss's own shots.
        OpponentWorld w;
        auto& boss = w.world.instantiate(std::string("bosses/") + name, {});
        auto* animator = boss.get<engine::Animator>();
        std::set<std::string> visited;
        // This is 3600 frames, a minute at 60 frames a second. The state is sampled after every
        // frame, and all three attacks must turn up within the run.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            w.frames(1);
            visited.insert(animator->currentState());
            // Every boss stays on the right half, where the player's shots reach it and it never
            // overlaps the player's column.
            if (animator->currentState() != "Entry") {
                // The entrance is exempt from these bounds. A failed ASSERT leaves the whole test,
                // so a boss that strays gives one failure instead of one for every remaining
                // frame, and the bosses after it are not run.
                ASSERT_GT(boss.transform().position().x, -1.0f);
                ASSERT_LT(std::abs(boss.transform().position().y), 2.3f);
            }
        }
        for (const char* attack : kAttacks) EXPECT_TRUE(visited.count(attack)) << attack;
        int shots = 0;
        // The comparison adds 1 for a shot cue and 0 for any other.
        for (const auto& cue : w.cues()) shots += cue == "SE_In_Ene_Shoot";
        EXPECT_GT(shots, 20);
    }
}

TEST(BossContent, EachBossTakesItsHitPointsFromItsKindsRecord) {
    OpponentWorld w;
    const auto kinds = w.content.asset("record", "Kinds").as<game::KindCatalogue>();
    ASSERT_NE(kinds, nullptr);
    std::set<std::int32_t> seen;
    for (const char* name : kBosses) {
        SCOPED_TRACE(name);
        auto& boss = w.world.instantiate(std::string("bosses/") + name, {});
        const auto* setting = boss.get<game::EneBossSetting>();
        // This compares pointers, so a separate catalogue with equal contents would fail.
        EXPECT_EQ(setting->_Kinds, kinds) << "the shared record, not a number of the template's own";
        const game::Kind* kind = kinds->withTag(name);
        ASSERT_NE(kind, nullptr);
        ASSERT_TRUE(kind->hitPoints());
        EXPECT_EQ(setting->_EneHP, *kind->hitPoints());
        // The hit points are readable as soon as instantiate returns, but the damage count is
        // checked after a frame. Despite its name it begins at the full hit points, not at zero.
        w.frames(1);
        EXPECT_EQ(setting->_DamageCount, *kind->hitPoints()) << "the fight starts from them";
        seen.insert(setting->_EneHP);
        w.world.destroy(boss);
        w.frames(1);
    }
    EXPECT_EQ(seen.size(), 3u) << "each boss has hit points of its own";
}

TEST(BossContent, ABossOrDjTemplateWithoutTheRecordItNeedsDoesNotLoad) {
    struct Case {
        const char* kinds;
        const char* component;
        // Text that must appear in the error, so that whoever edits the content learns which
        // field, value or tag is wrong.
        const char* problem;
    };
    // Each record spoils one thing. A boss needs hitPoints and an entry for its own tag; a DJ
    // needs a number, a shot of "defeats" and an entry for its own tag. Where the entry is for
    // Ene999_Other, the error must name Ene101_Medamaya, the tag that found no match.
    const Case cases[] = {
        {R"({"tag": "Ene101_Medamaya", "number": 101, "shot": "stops"})", "EneBossSetting", "hitPoints"},
        {R"({"tag": "Ene999_Other", "number": 101, "hitPoints": 5})", "EneBossSetting", "Ene101_Medamaya"},
        {R"({"tag": "Ene101_Medamaya", "shot": "defeats"})", "EneDJConfig", "number"},
        {R"({"tag": "Ene101_Medamaya", "number": 301, "shot": "stops"})", "EneDJConfig", "defeats"},
        {R"({"tag": "Ene999_Other", "number": 301, "shot": "defeats"})", "EneDJConfig", "Ene101_Medamaya"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " " + c.kinds);
        OpponentWorld w;
        w.content.addAsset("record", "Kinds", std::string(R"({"type": "KindCatalogue", "kinds": [)") + c.kinds + "]}");
        // The tag is the same in all five cases; only the component and the record change.
        w.content.addTemplate("test/Opponent", std::string(R"({"name": "Opponent", "tag": "Ene101_Medamaya",
            "components": [{"type": ")") + c.component + R"(", "_Kinds": "record:Kinds"}]})");
        // The error is caught by hand because its message is examined, and FAIL covers the case
        // where nothing is thrown.
        try {
            w.world.instantiate("test/Opponent", {});
            FAIL() << "loaded";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("templates/test/Opponent.json"), std::string::npos) << what;
            EXPECT_NE(what.find("Opponent"), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
        w.frames(1);
        EXPECT_EQ(w.world.findByPath("Opponent"), nullptr) << "nothing half-made stays";
    }
}

// The bad call must be found when the template is placed, not when the clip's time reaches 0.5.
// Adding the asset and the template happens outside the try, so an exception from either would
// fail the test.
TEST(BossContent, AnAttackClipNamingAnUnknownOperationDoesNotLoad) {
    OpponentWorld w;
    w.content.addAsset("animator", "test/Broken", R"({"defaultState": "A", "states": {"A": {"length": 1,
        "events": [{"time": 0.5, "call": "EneBossSetting.EneAttack09"}]}}})");
    w.content.addTemplate("test/Boss", R"({"name": "Boss", "tag": "Ene101_Medamaya", "components": [
        {"type": "Animator", "controller": "animator:test/Broken"}, {"type": "EneBossSetting", "_EneHP": 5}]})");
    try {
        w.world.instantiate("test/Boss", {});
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("test/Broken"), std::string::npos) << what;
        EXPECT_NE(what.find("EneAttack09"), std::string::npos) << what;
    }
}

// Unlike the mistakes above, these two leave a boss that loads and can be fought. With _EneHP at
// 0, a single CutinDamage must defeat it, and 2.1 seconds later it must be inactive.
TEST(BossContent, ABossWithoutItsPointsOrHitPointsSaysSoAndStillFallsOnce) {
    OpponentWorld w;
    w.content.addTemplate("test/Boss", R"({"name": "Boss", "tag": "Ene101_Medamaya", "components": [
        {"type": "EneBossSetting", "_EneHP": 0}]})");
    auto& boss = w.world.instantiate("test/Boss", {});
    w.frames(1);
    EXPECT_TRUE(w.loggedContaining("_EneHP")) << "hit points below 1 are named";
    EXPECT_TRUE(w.loggedContaining("_Score")) << "a missing points table is named";
    boss.get<game::EneBossSetting>()->CutinDamage();
    EXPECT_TRUE(boss.get<game::EneBossSetting>()->defeated());
    w.seconds(2.1);
    EXPECT_FALSE(boss.activeSelf());
    // The time scale belongs to the world, not to the boss, so a slowed value left behind would
    // outlast the boss that set it.
    EXPECT_EQ(w.world.time().timeScale(), 1) << "with no driver to hand over to, the slow motion does not stay";
}

}  // namespace
