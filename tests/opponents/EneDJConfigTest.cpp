/*
 * Follows a DJ from its creation to its removal and checks what it changes around it: the theme in
 * the music manager, the player's darkening, the cues, and its own collider, sprite and effect.
 * The fixture first builds the scene that the DJ's template refers to, then the cases instantiate
 * the DJ directly and end it by a touch, by its own escape or by a call. A frame after creation
 * starts the theme, so a case that skips this frame tests an ending that comes before the
 * start-up. The last case loads the game's own DJ template instead and looks at its animation
 * states.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "OpponentWorld.hpp"
#include "audio/AudioBgmManager.hpp"
#include "opponents/EneDJConfig.hpp"
#include "opponents/EneRandomMoveConfig.hpp"
#include "platform/engine/Animator.hpp"
#include "support/ArtSprites.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "state/SortieRecord.hpp"

using opponent_tests::OpponentWorld;

namespace {

// The player's darkening, as the DJ sees it: one operation that lifts it.
struct DarkeningStandIn : engine::Component {
    // Static, so that the tests can read it without finding the component; it outlives a test and
    // has to be zeroed in SetUp.
    static inline int lifted = 0;
    void lift() { ++lifted; }
};

struct EneDJConfigTest : ::testing::Test {
    OpponentWorld w;

    void SetUp() override {
        DarkeningStandIn::lifted = 0;
        // Registered before the scene and the DJ template, which both name this type in their
        // content.
        engine::ComponentRegistry::instance().add<DarkeningStandIn>("DarkeningStandIn").op("lift", &DarkeningStandIn::lift);
        // The exit spans x from -7.5 to -6.5 and y from -6 to 6, well outside the unit square of
        // the wandering but across the way out to the left.
        w.scene("InGameScene", R"({"objects": [
            {"name": "AudioBgmManager", "components": [{"type": "CuePlayer"}, {"type": "AudioBgmManager"}]},
            {"name": "Shooting_Player", "components": [{"type": "DarkeningStandIn"}]},
            {"name": "Exit", "tag": "Respawn", "position": [-7, 0], "components": [{"type": "BoxCollider", "size": [1, 12]}]}]})");
        w.content.addTemplate("test/DJ", R"({"name": "DJ", "tag": "Ene301_DjTKG", "components": [
            {"type": "SpriteRenderer"}, {"type": "Body2D"}, {"type": "BoxCollider", "size": [0.6, 0.6], "layer": 8},
            {"type": "CuePlayer"}, {"type": "EneRandomMoveConfig"},
            {"type": "EneDJConfig", "_DjEffect": "@DJ/Effect",
             "_DisableBlackPanel": {"target": "@Shooting_Player", "call": "DarkeningStandIn.lift"}}],
          "children": [{"name": "Effect"}]})");
        // The scene's objects start up in this frame; cues played by then are dropped, so that the
        // counts begin at zero.
        w.frames(1);
        w.audio.clearPlays();
    }

    // Looked up anew at each call, so a destroyed DJ shows as nullptr and no stale reference is
    // used.
    engine::GameObject* dj() { return w.world.findByPath("DJ"); }
    int count(const std::string& cue) const {
        const auto cues = w.cues();
        return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
    }
    bool playing(engine::CueHandle playback) const { return w.audio.status(playback) == engine::CueStatus::Playing; }
    bool themePlaying() const { return playing(game::AudioBgmManager::instance()->_PlaybackBgmTkg); }
};

TEST_F(EneDJConfigTest, HitByAShotOrRammedItEndsItsThemeAtOnceAndGoesASecondLater) {
    for (const char* tag : {"Player_Bullet_01", "Player_Bullet_02", "Player_Invincible"}) {
        SCOPED_TRACE(tag);
        // Builds the scene again and zeroes the lift count and the cues, so that the counts of
        // exactly 1 hold for each tag.
        SetUp();
        w.world.instantiate("test/DJ", {0, 0});
        w.frames(1);
        EXPECT_TRUE(themePlaying());
        auto& shot = w.touch(tag, dj()->transform().position());
        w.frames(2);
        w.world.destroy(shot);
        EXPECT_FALSE(themePlaying());
        EXPECT_EQ(count("SE_In_Ene_Zako_Destroy"), 1);
        EXPECT_FALSE(dj()->get<engine::Collider2D>()->enabled());
        EXPECT_FALSE(dj()->findChild("Effect")->activeSelf());
        w.frames(1);
        EXPECT_FALSE(dj()->get<engine::SpriteRenderer>()->enabled());
        EXPECT_EQ(DarkeningStandIn::lifted, 1);
        // The three frames since the touch make about 0.05 s, so the two waits look at the DJ just
        // before and just after its last second is over.
        w.seconds(0.95);
        ASSERT_NE(dj(), nullptr);
        w.seconds(0.1);
        EXPECT_EQ(dj(), nullptr);
        // Only the shot scores the DJ; the DJ itself counts nothing.
        EXPECT_EQ(game::SortieRecord::current().defeatCount(301), 0);
    }
}

TEST_F(EneDJConfigTest, ShotInThePhysicsStepBeforeItsStartUpItGoesWithoutLeavingItsThemeBehind) {
    // One frame in, the next frame's physics step comes before the new DJ's start-up.
    w.world.instantiate("test/DJ", {0, 0});
    auto& shot = w.touch("Player_Bullet_01", {0, 0});
    w.frames(2);
    w.world.destroy(shot);
    EXPECT_EQ(count("SE_In_Ene_Zako_Destroy"), 1);
    // Checked here and once more after the DJ has gone, because a start-up that follows the hit
    // could still start the theme.
    EXPECT_FALSE(themePlaying());
    w.seconds(1.1);
    EXPECT_EQ(dj(), nullptr);
    EXPECT_FALSE(themePlaying()) << "no theme outlives its DJ";
    EXPECT_EQ(DarkeningStandIn::lifted, 1);
}

TEST_F(EneDJConfigTest, EscapingPlaysNoCueAndStillBringsTheMusicAndTheLightBack) {
    w.world.instantiate("test/DJ", {0, 0});
    w.frames(1);
    EXPECT_TRUE(themePlaying());
    // 5 s of wandering, the move under way finished (at most 5 s more), then 3 s towards x = -10.
    w.seconds(16);
    // With a half width of 0.3 the DJ meets the exit's edge at about x = -6.2, before its move
    // ends at -10. The longest course takes 5 + 5 + 3 = 13 s, so 16 s is enough whatever the
    // random moves were.
    EXPECT_EQ(dj(), nullptr) << "gone through the boundary on its way out";
    EXPECT_FALSE(themePlaying());
    EXPECT_EQ(count("SE_In_Ene_Zako_Destroy"), 0);
    EXPECT_EQ(DarkeningStandIn::lifted, 1);
}

TEST_F(EneDJConfigTest, OtherTagsDoNothing) {
    w.world.instantiate("test/DJ", {0, 0});
    w.frames(1);
    auto& other = w.touch("Ene_Bullet_01", dj()->transform().position());
    w.frames(2);
    w.world.destroy(other);
    EXPECT_TRUE(themePlaying());
    EXPECT_TRUE(dj()->get<engine::Collider2D>()->enabled());
}

TEST_F(EneDJConfigTest, ClearedByTheCutInItLeavesWithoutCueAndTheThemeYieldsToTheStarMusic) {
    auto* music = game::AudioBgmManager::instance();
    ASSERT_NE(music, nullptr);
    // The order matters: stage music, then the DJ's theme, then the star music. When the DJ ends,
    // its clean-up meets a track that began after its own theme and must leave that track playing.
    music->PlayInStageBgm();
    w.world.instantiate("test/DJ", {0, 0});
    w.frames(1);
    music->PlayInStarBgm();
    w.frames(1);
    dj()->get<game::EneDJConfig>()->CutinDestroy();
    w.frames(1);
    EXPECT_FALSE(themePlaying());
    EXPECT_TRUE(playing(music->_PlaybackBgmStar)) << "the star music keeps the stage";
    EXPECT_EQ(count("SE_In_Ene_Zako_Destroy"), 0);
    w.seconds(1.1);
    EXPECT_EQ(dj(), nullptr);
}

}  // namespace

namespace {

TEST(DjContent, TheDjTemplateWandersDancesAndShrinksAwayWhenHit) {
    OpponentWorld w;
    w.content.setSpriteNames(testing_support::artSpriteNames());
    auto& dj = w.world.instantiate("dj/Ene301_DjTKG", {0, 0});
    EXPECT_EQ(dj.tag(), "Ene301_DjTKG");
    EXPECT_NE(dj.get<game::EneRandomMoveConfig>(), nullptr);
    ASSERT_NE(dj.get<game::EneDJConfig>(), nullptr);
    EXPECT_TRUE(dj.get<game::EneDJConfig>()->_DjEffect);
    EXPECT_NE(dj.get<game::EneDJConfig>()->_Kinds, nullptr) << "its kind is checked as it loads";
    w.frames(2);
    EXPECT_EQ(dj.get<engine::Animator>()->currentState(), "Dance");
    // Called directly, so the change to the Destroy state is tested without a shot or a collision.
    dj.get<game::EneDJConfig>()->DestroyEneObj();
    w.frames(2);
    EXPECT_EQ(dj.get<engine::Animator>()->currentState(), "Destroy");
}

}  // namespace
