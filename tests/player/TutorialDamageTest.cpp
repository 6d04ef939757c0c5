/*
 * Lets tagged objects touch the player in the tutorial scene and checks what happens to the life
 * count when the interface has no hearts or popups. The outcome is read from the static life
 * gauge, the cues and the log.
 */
#include <gtest/gtest.h>

#include "PlayerWorld.hpp"
#include "battle/InGameUIManager.hpp"

using game::InGameUIManager;
using player_tests::PlayerWorld;

namespace {

// The tutorial keeps an interface for the gauge alone: no hearts, no popups.
struct TutorialDamageTest : ::testing::Test {
    PlayerWorld w;

    void SetUp() override {
        w.battle({}, {nlohmann::json::parse(R"({"name": "UIManager", "components": [
                         {"type": "InGameUIManager", "_Player": "@Shooting_Player"}]})")},
                 "TutorialScene");
    }
    // The tag decides what the touch means. The object appears on top of the player, gets two
    // frames to be noticed and is then removed, so that it cannot touch again.
    void touch(const std::string& tag) {
        engine::GameObject& o = w.world.createObject("Toucher");
        o.setTag(tag);
        o.transform().setPosition(w.playerObject().transform().position());
        o.add<engine::Body2D>();
        o.add<engine::CircleCollider>().setRadius(0.1f);
        w.frames(2);
        w.world.destroy(o);
        w.frames(1);
    }
};

TEST_F(TutorialDamageTest, ARecoveryGivesNoLifeInTheTutorial) {
    InGameUIManager::_LifeGage = 2;
    touch("Item_Recovery");
    EXPECT_EQ(InGameUIManager::_LifeGage, 2);
    EXPECT_EQ(w.count("SE_In_Item_02"), 1);
}

TEST_F(TutorialDamageTest, LosingEveryLifeWithoutAGameOverPopupNeverFreezesTheScene) {
    for (int i = 0; i < 3; ++i) {
        touch("Ene001_Yudetama");
        // The pause separates the touches, so that three of them take three lives and end at 0.
        w.seconds(1.6);
    }
    EXPECT_EQ(InGameUIManager::_LifeGage, 0);
    EXPECT_EQ(w.world.time().timeScale(), 1);
    EXPECT_TRUE(w.loggedContaining("_GameOverPopup"));
}

}  // namespace
