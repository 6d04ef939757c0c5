/*
 * Fires normal and charge shots at simple tagged boxes and checks what each shot does on contact.
 * The tag alone decides whether a box is an enemy that scores, an obstacle that stops a shot or
 * something to fly through. A defeat shows up in several places: the box's tag, the score, the
 * session's defeat counter, the saved counter and a pop-up number. Normal shots put their numbers
 * on TextCanvas and charge shots on Canvas_InGame, so a test can tell which shot scored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerWorld.hpp"
#include "battle/InGameUIManager.hpp"
#include "battle/PlayerChargeBulletSetting.hpp"
#include "platform/engine/ui/Text.hpp"
#include "services/ResultUIManager.hpp"

using game::InGameUIManager;
using game::ResultUIManager;
using player_tests::PlayerWorld;

namespace {

// A stand-in for whatever the shots meet: an object with the tag and a box.
nlohmann::json standIn(const std::string& name, const std::string& tag, float x, float y = 0) {
    // The box reaches 0.3 to each side of its position; the distances between boxes in the tests
    // allow for that.
    return {{"name", name},
            {"tag", tag},
            {"position", {x, y}},
            {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"size", {0.6, 0.6}}}})}};
}

struct PlayerBulletTest : ::testing::Test {
    PlayerWorld w;

    // The pop-up numbers shown on a layer, oldest first.
    std::vector<std::string> numbersOn(const std::string& layer) {
        std::vector<std::string> out;
        for (const auto* child : w.object(layer).children())
            if (const auto* text = child->get<engine::Text>()) out.push_back(text->text());
        return out;
    }
    // A normal shot toward a world point, fired by a tap.
    void shootAt(engine::Vec2 world) { w.tapAndLift(PlayerWorld::screenOf(world)); }
    // A complete charge released at once.
    void chargeShot() {
        // Sets the state that a finished hold leaves behind: time equal to the charge time and the
        // charging flag off. PlayerChargeShoot() then fires without frames being run.
        game::PlayerBasicSetting& p = w.player();
        p._ChargeTimeKeeper = p._ChargeTime;
        p._Flag_BulletCharge = false;
        p.PlayerChargeShoot();
    }
    // Counts active objects only, so a shot that is back in the pool no longer counts.
    std::size_t flying(const std::string& tag) const { return w.active(tag).size(); }
};

TEST_F(PlayerBulletTest, ChargeShotThroughThreeEnemiesCountsEachDefeatAtOnceWithTheCombo) {
    w.battle({}, {standIn("A", "Ene001_Yudetama", -1), standIn("B", "Ene001_Yudetama", 0.5f),
                  standIn("C", "Ene001_Yudetama", 2)});
    chargeShot();
    // At 9 units a second the shot covers 3.15 units, enough for A but not for B. Score and both
    // counters must already be up while it is still flying.
    w.seconds(0.35);  // past A only
    EXPECT_EQ(InGameUIManager::_PlayGameScore, 100);
    EXPECT_EQ(w.save().defeatCount(1).get(), 1);
    EXPECT_EQ(ResultUIManager::DefeatCount(1), 1);
    EXPECT_EQ(w.object("A").tag(), "Respawn");

    w.seconds(0.65);
    // The combo multiplies the 100 points by 1, 2 and 3 in turn.
    EXPECT_EQ(InGameUIManager::_PlayGameScore, 600);
    EXPECT_EQ(numbersOn("Canvas_InGame"), (std::vector<std::string>{"+100", "+200", "+300"}));
    EXPECT_TRUE(numbersOn("TextCanvas").empty());
    EXPECT_EQ(ResultUIManager::DefeatCount(1), 3);
    EXPECT_EQ(w.save().defeatCount(1).get(), 3);
    for (const char* e : {"A", "B", "C"}) EXPECT_EQ(w.object(e).tag(), "Respawn") << e;
    EXPECT_EQ(flying("Player_Bullet_02"), 1u) << "a charge shot flies on";
}

TEST_F(PlayerBulletTest, NormalShotDefeatsTheFirstEnemyAndIsUsedUp) {
    w.battle({}, {standIn("Near", "Ene003_Nitamago", 0), standIn("Far", "Ene003_Nitamago", 2)});
    // Aimed beyond both boxes, so only being used up on Near keeps the shot from reaching Far.
    shootAt({3, 0});
    w.seconds(1);
    EXPECT_EQ(flying("Player_Bullet_01"), 0u);
    EXPECT_EQ(w.object("Near").tag(), "Respawn");
    EXPECT_EQ(w.object("Far").tag(), "Ene003_Nitamago");
    EXPECT_EQ(InGameUIManager::_PlayGameScore, 150);
    EXPECT_EQ(ResultUIManager::DefeatCount(3), 1);
    EXPECT_EQ(w.save().defeatCount(3).get(), 1);
    ASSERT_EQ(numbersOn("TextCanvas"), (std::vector<std::string>{"+150"}));

    // Shown 0.3 above where the bullet was when it hit, which is within the enemy's box.
    const engine::Vec2 at = w.object("TextCanvas").children()[0]->get<engine::RectTransform>()->screenPosition();
    // World height 0 is at 540 on the screen. With 200 pixels to a unit, 0.3 above it is 600.
    EXPECT_NEAR(at.y, 540 + 0.3f * PlayerWorld::kPixelsPerUnit, 1e-3);
    // The window runs from half a unit left of the enemy's centre, a little more than its half
    // width of 0.3, up to the centre itself.
    EXPECT_GE(at.x, 960 - 0.5f * PlayerWorld::kPixelsPerUnit);
    EXPECT_LE(at.x, 960);
}

TEST_F(PlayerBulletTest, DjEnemyScoresLikeAnOrdinaryOne) {
    w.battle({}, {standIn("Dj", "Ene301_DjTKG", 0)});
    shootAt({0, 0});
    w.seconds(1);
    EXPECT_EQ(InGameUIManager::_PlayGameScore, 3000);
    // Defeats are counted under the number in the enemy's tag, here 301.
    EXPECT_EQ(ResultUIManager::DefeatCount(301), 1);
    EXPECT_EQ(w.save().defeatCount(301).get(), 1);
}

TEST_F(PlayerBulletTest, ShotIntoAnEnemyDefeatedAMomentEarlierIsUsedUpAndScoresNothing) {
    w.battle({}, {standIn("Enemy", "Ene001_Yudetama", 0)});
    shootAt({0, 0});
    // A short gap, so that the second shot arrives soon after the first has marked the enemy.
    w.frames(10);
    shootAt({0, 0});
    w.seconds(1);
    // Proves that both shots were fired, so the single score below means that the second earned
    // nothing.
    EXPECT_EQ(w.count("SE_In_Player_Shoot"), 2);
    EXPECT_EQ(flying("Player_Bullet_01"), 0u);
    EXPECT_EQ(InGameUIManager::_PlayGameScore, 100);
    EXPECT_EQ(ResultUIManager::DefeatCount(1), 1);
    EXPECT_EQ(numbersOn("TextCanvas").size(), 1u);
}

TEST_F(PlayerBulletTest, ShotIntoAnEnemyMarkedRespawnScoresAndCountsNothing) {
    w.battle({}, {standIn("Dying", "Respawn", 0)});
    shootAt({2, 0});
    w.seconds(1);
    // The mark stops a normal shot even though it earns nothing.
    EXPECT_EQ(flying("Player_Bullet_01"), 0u);
    EXPECT_EQ(InGameUIManager::_PlayGameScore, 0);
    EXPECT_TRUE(numbersOn("TextCanvas").empty());
    for (int n : {1, 2, 3, 301}) EXPECT_EQ(ResultUIManager::DefeatCount(n), 0);
}

TEST_F(PlayerBulletTest, TutorialCountsTheDefeatsAndShowsTheNumbersButScoresNothing) {
    w.battle({}, {standIn("High", "Ene001_Yudetama", 0, 1), standIn("Low", "Ene002_Tamagoya", 1.5f)},
             "TutorialScene");
    // The two shots take separate paths: the tap aims up at High, while the charge flies level
    // into Low.
    shootAt({0, 1});
    chargeShot();
    w.seconds(1);
    EXPECT_EQ(w.object("High").tag(), "Respawn");
    EXPECT_EQ(w.object("Low").tag(), "Respawn");
    // The session's counters rise in the tutorial, while the saved ones and the score further down
    // stay at 0.
    EXPECT_EQ(ResultUIManager::DefeatCount(1), 1);
    EXPECT_EQ(ResultUIManager::DefeatCount(2), 1);
    EXPECT_EQ(numbersOn("TextCanvas"), (std::vector<std::string>{"+100"}));
    EXPECT_EQ(numbersOn("Canvas_InGame"), (std::vector<std::string>{"+120"}));
    EXPECT_EQ(InGameUIManager::_PlayGameScore, 0);
    EXPECT_EQ(w.save().defeatCount(1).get(), 0);
    EXPECT_EQ(w.save().defeatCount(2).get(), 0);
}

TEST_F(PlayerBulletTest, ChargeShotPassesBossesBulletsAndMeteorsAndKeepsItsCombo) {
    w.battle({}, {standIn("Boss", "Ene101_Medamaya", -1), standIn("Bullet", "Ene_Bullet_01", 0.2f),
                  standIn("Meteor", "Gimmick_Normal", 1.4f), standIn("Enemy", "Ene002_Tamagoya", 2.6f)});
    chargeShot();
    w.seconds(1);
    EXPECT_EQ(flying("Player_Bullet_02"), 1u);
    // The enemy is worth 120. Had the boss, bullet or meteor raised the combo, the result would be
    // a multiple of that.
    EXPECT_EQ(InGameUIManager::_PlayGameScore, 120) << "the first defeat of the shot counts once";
    EXPECT_EQ(w.object("Boss").tag(), "Ene101_Medamaya");
}

TEST_F(PlayerBulletTest, ChargeShotEndsAtRespawnAndTheNextOneStartsItsComboAgain) {
    w.battle({}, {standIn("Enemy", "Ene001_Yudetama", 0), standIn("Edge", "Respawn", 3)});
    chargeShot();
    w.seconds(1);
    EXPECT_EQ(flying("Player_Bullet_02"), 0u);
    auto* copy = w.player()._BulletClone_Normal.get();
    ASSERT_NE(copy, nullptr);
    // The count holds the multiplier for the next defeat: it starts at 1 and one defeat has raised
    // it to 2.
    EXPECT_EQ(copy->get<game::PlayerChargeBulletSetting>()->_ComboCount, 2);

    w.object("Enemy").setTag("Ene001_Yudetama");  // what the enemy does when it returns to its pool
    chargeShot();
    EXPECT_EQ(w.player()._BulletClone_Normal.get(), copy) << "the pool hands the same copy out again";
    w.seconds(1);
    // Both defeats earn 100. If the reused copy had kept its combo of 2, the second would earn 200
    // and the total would be 300.
    EXPECT_EQ(InGameUIManager::_PlayGameScore, 200);
    EXPECT_EQ(numbersOn("Canvas_InGame"), (std::vector<std::string>{"+100"})) << "the first one has faded away";
}

TEST_F(PlayerBulletTest, NormalShotStopsAtWhatItCannotPassAndPassesTheRest) {
    const char* stoppers[] = {"Ene101_Medamaya", "Ene102_Princess",    "Ene103_Carbonara",
                              "Ene201_Omrius",   "Ene_Bullet_01",      "Ene_Bullet_02",
                              "Gimmick_Normal",  "Gimmick_Disability", "Gimmick_ItemMeteor",
                              "Gimmick_ItemMeteorAnimation", "Gimmick_CactusFlower", "Respawn"};
    const char* passed[] = {"Gimmick_NoDamage", "Player", "Item_Shield", "Untagged"};
    for (const char* tag : stoppers) {
        SCOPED_TRACE(tag);
        // A new world for each tag, so no shot or box is left over from the case before.
        PlayerWorld fresh;
        fresh.battle({}, {standIn("Thing", tag, 0)});
        fresh.tapAndLift(PlayerWorld::screenOf({2, 0}));
        fresh.seconds(1);
        EXPECT_TRUE(fresh.active("Player_Bullet_01").empty());
        EXPECT_EQ(fresh.object("Thing").tag(), tag);
        EXPECT_EQ(InGameUIManager::_PlayGameScore, 0);
    }
    for (const char* tag : passed) {
        SCOPED_TRACE(tag);
        PlayerWorld fresh;
        // A vanished shot would not show where it ended, so an enemy stands behind the thing. Its
        // 100 points prove that the shot got past.
        fresh.battle({}, {standIn("Thing", tag, -1), standIn("Enemy", "Ene001_Yudetama", 1)});
        fresh.tapAndLift(PlayerWorld::screenOf({2, 0}));
        fresh.seconds(1);
        // The score is static and the case before left it at 100, so this also relies on each new
        // battle starting from zero.
        EXPECT_EQ(InGameUIManager::_PlayGameScore, 100) << "it flew on to the enemy behind";
    }
}

TEST_F(PlayerBulletTest, PopUpNumberFadesOutAndGoes) {
    w.battle({}, {standIn("Enemy", "Ene001_Yudetama", -2)});
    shootAt({0, 0});
    w.frames(10);
    ASSERT_EQ(w.object("TextCanvas").children().size(), 1u);
    engine::GameObject* number = w.object("TextCanvas").children()[0];
    // A handle yields null once its object is destroyed, whereas the plain pointer must not be
    // used after that.
    const engine::Handle handle = number->handle();
    const float early = number->get<engine::Text>()->color.a;
    w.seconds(0.7);
    const float later = number->get<engine::Text>()->color.a;
    EXPECT_LT(later, early);
    EXPECT_GT(later, 0);
    // The number appeared within the first ten frames, so it is now at least 1.35 s old. The 0.2 s
    // that follow bring it to at least 1.55 s, past its end.
    w.seconds(0.65);
    EXPECT_NE(handle.get(), nullptr) << "still there just before 1.5 s";
    w.seconds(0.2);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(PlayerBulletTest, EffectRemovesItselfAfterItsPlaybackTime) {
    w.battle();
    engine::GameObject& effect = w.world.instantiate("effects/EnemyDestroy", {1, 1, 0});
    const engine::Handle handle = effect.handle();
    // The two checks, at 0.95 s and 1.05 s, close in on a playback time of one second.
    w.seconds(0.95);
    EXPECT_NE(handle.get(), nullptr);
    w.seconds(0.1);
    EXPECT_EQ(handle.get(), nullptr);
}

}  // namespace
