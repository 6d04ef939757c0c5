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
#include "support/ArtSprites.hpp"

using opponent_tests::OpponentWorld;

namespace {

constexpr const char* kBosses[] = {"Ene101_Medamaya", "Ene102_Princess", "Ene103_Carbonara"};
constexpr const char* kAttacks[] = {"AttackA", "AttackB", "AttackC"};

TEST(BossContent, EachBossHasItsTagPointsGaugeAndThreeAttacksThatFireDifferently) {
    OpponentWorld w;
    w.content.setSpriteNames(testing_support::artSpriteNames());
    for (const char* name : kBosses) {
        SCOPED_TRACE(name);
        engine::GameObject* boss = nullptr;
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
        std::set<std::multiset<std::string>> patterns;
        for (const char* attack : kAttacks) {
            const auto state = controller->findState(attack);
            ASSERT_TRUE(state) << attack;
            std::multiset<std::string> shots;
            for (const auto& e : controller->states[*state].events)
                if (e.call.operation->name.rfind("EneAttack0", 0) == 0 || e.call.operation->name == "EneAttack")
                    shots.insert(e.call.operation->name);
            EXPECT_FALSE(shots.empty()) << attack << " fires bullets";
            patterns.insert(shots);
        }
        EXPECT_EQ(patterns.size(), 3u) << "three different volleys";
        w.world.destroy(*boss);
        w.frames(1);
    }
}

TEST(BossContent, EachBossEntersThenPlaysEveryAttackAndFires) {
    for (const char* name : kBosses) {
        SCOPED_TRACE(name);
        OpponentWorld w;
        auto& boss = w.world.instantiate(std::string("bosses/") + name, {});
        auto* animator = boss.get<engine::Animator>();
        std::set<std::string> visited;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            w.frames(1);
            visited.insert(animator->currentState());
            // Every boss stays on the right half, where the player's shots reach it and it never
            // overlaps the player's column.
            if (animator->currentState() != "Entry") {
                ASSERT_GT(boss.transform().position().x, -1.0f);
                ASSERT_LT(std::abs(boss.transform().position().y), 2.3f);
            }
        }
        for (const char* attack : kAttacks) EXPECT_TRUE(visited.count(attack)) << attack;
        int shots = 0;
        for (const auto& cue : w.cues()) shots += cue == "SE_In_Ene_Shoot";
        EXPECT_GT(shots, 20);
    }
}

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
    EXPECT_EQ(w.world.time().timeScale(), 1) << "with no driver to hand over to, the slow motion does not stay";
}

}  // namespace
