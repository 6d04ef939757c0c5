/*
 * Loads the real content folder into a headless world and checks that the player's templates are
 * put together as the code expects: tags, components, collider layers and the sizes of the effect
 * lists. The first tests read the global engine log after some frames, so a complaint during
 * loading or play fails them. Another feeds deliberately broken fields and expects the log to name
 * them. The last needs no world and inspects the component registry directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "PlayerWorld.hpp"
#include "battle/DamageEffectSetting.hpp"
#include "battle/DamageTextSetting.hpp"
#include "battle/MovableJoystick.hpp"
#include "battle/PlayerBulletSetting.hpp"
#include "battle/PlayerChargeBulletSetting.hpp"
#include "battle/PlayerRegistration.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "support/ArtSprites.hpp"
#include "platform/engine/ui/PointerTrigger.hpp"
#include "platform/engine/ui/Text.hpp"

using player_tests::kContent;
using player_tests::PlayerWorld;

namespace {


// The sprite and cue names are handed to the content before battle() loads the scene, so that they
// are already known when the templates are read.
TEST(PlayerContent, CharacterTemplateIsWiredAndRunsWithoutComplaint) {
    PlayerWorld w;
    w.content.setSpriteNames(testing_support::artSpriteNames());
    w.content.setCueNames(w.audio.sheet().names());
    w.battle();
    w.seconds(1);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(engine::Log::lines().empty()) << engine::Log::lines().front();

    engine::GameObject& player = w.playerObject();
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_NE(player.get<engine::Body2D>(), nullptr);
    // Asserted rather than expected, because the next line dereferences the collider.
    ASSERT_NE(player.get<engine::Collider2D>(), nullptr);
    EXPECT_EQ(player.get<engine::Collider2D>()->layer(), 1);
    const game::PlayerBasicSetting& p = w.player();
    EXPECT_EQ(p._PlayerBullet.size(), 2u);
    EXPECT_EQ(p._ChargeEffect_01.size(), 3u);
    EXPECT_EQ(p._ChargeEffect_02.size(), 3u);
    EXPECT_EQ(p._StatusEffect.size(), 4u);
    for (const auto& e : p._ChargeEffect) EXPECT_TRUE(e);
    EXPECT_TRUE(p._TapEffectDown && p._TapEffectUp && p._BulletGage);
    EXPECT_NE(p._ShotGuideLine.get(), nullptr);
    EXPECT_NE(w.object("Shooting_Player/Controls/JoystickArea").get<game::MovableJoystick>(), nullptr);
    EXPECT_NE(w.object("Shooting_Player/Controls/ChargeArea").get<engine::PointerTrigger>(), nullptr);
}

TEST(PlayerContent, ShotAndEffectTemplatesBuildWithTheirTags) {
    PlayerWorld w;
    w.content.setSpriteNames(testing_support::artSpriteNames());
    w.battle();
    // Shots come from the pool, not from instantiate(), and the two kinds carry different tags, by
    // which other tests count them.
    engine::GameObject& normal = w.world.pool().spawn("player/Bullet_Normal", {});
    EXPECT_EQ(normal.tag(), "Player_Bullet_01");
    EXPECT_NE(normal.get<game::PlayerBulletSetting>()->_Score, nullptr);
    engine::GameObject& charge = w.world.pool().spawn("player/Bullet_Charge", {});
    EXPECT_EQ(charge.tag(), "Player_Bullet_02");
    EXPECT_NE(charge.get<game::PlayerChargeBulletSetting>()->_Score, nullptr);
    for (engine::GameObject* b : {&normal, &charge}) {
        EXPECT_NE(b->get<engine::Body2D>(), nullptr);
        ASSERT_NE(b->get<engine::Collider2D>(), nullptr);
        EXPECT_EQ(b->get<engine::Collider2D>()->layer(), 2);
    }
    // The number is created under the "TextCanvas" object that battle() puts into the scene, so
    // battle() has to run first.
    engine::GameObject& number = w.world.instantiate("effects/DamageText", {}, 0, &w.object("TextCanvas"));
    EXPECT_NE(number.get<engine::Text>(), nullptr);
    EXPECT_NE(number.get<game::DamageTextSetting>(), nullptr);
    for (const char* effect : {"effects/EnemyDestroy", "effects/PlayerDestroy"})
        EXPECT_NE(w.world.instantiate(effect, {}).get<game::DamageEffectSetting>(), nullptr) << effect;
    w.frames(1);
    EXPECT_TRUE(engine::Log::lines().empty()) << engine::Log::lines().front();
}

TEST(PlayerContent, APopUpNumberShowsALightFaceOverADarkShadowAndBothFade) {
    PlayerWorld w;
    w.battle();
    engine::GameObject& number = w.world.instantiate("effects/DamageText", {}, 0, &w.object("TextCanvas"));
    // The text is set on the parent alone; after one frame the "Face" child must show the same
    // string.
    number.get<engine::Text>()->setText("+300");
    w.frames(1);
    engine::Text& shadow = *number.get<engine::Text>();
    engine::Text& face = *number.findChild("Face")->get<engine::Text>();
    EXPECT_EQ(face.text(), "+300");
    // A sum of three channels: above 2 means an average over two thirds, below 1 an average under
    // one third.
    const auto lightness = [](engine::Color c) { return c.r + c.g + c.b; };
    EXPECT_GT(lightness(face.color), 2);
    EXPECT_LT(lightness(shadow.color), 1) << "dark enough to read against the pale skies";
    w.seconds(0.75);
    EXPECT_GT(face.color.a, 0.05f);
    EXPECT_LT(face.color.a, 0.9f);
    // The shadow keeps 0.85 of the face's alpha: at a face alpha of 0.5 it would have 0.425, and
    // dividing by 0.85 gives 0.5 again.
    EXPECT_NEAR(shadow.color.a / 0.85f, face.color.a, 0.02f) << "face and shadow fade together";
}

TEST(PlayerContent, MissingGaugeBarBulletsAndChargeEffectsAreReported) {
    PlayerWorld w;
    // These values replace the fields battle() would set, including its default link to the gauge
    // bar.
    w.battle({{"_BulletGage", nullptr}, {"_PlayerBullet", nlohmann::json::array()}, {"_ChargeEffect_01", {nullptr}}});
    const auto& lines = engine::Log::lines();
    // Asserted because the lines are indexed next. The order counts too: gauge bar, bullets, then
    // charge effects.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("_BulletGage"), std::string::npos);
    EXPECT_NE(lines[1].find("_PlayerBullet"), std::string::npos);
    EXPECT_NE(lines[2].find("three effects"), std::string::npos);
    // The tap lies inside the shooting area, so what stops the shot is the missing setup and not
    // the position.
    w.tapAndLift({960, 540});
    EXPECT_TRUE(w.active("Player_Bullet_01").empty());
}

TEST(PlayerContent, RegisteredFieldsFollowTheDeclarationOrder) {
    // No world is built here, so the test registers the player's components itself before it looks
    // one up.
    game::registerPlayer();
    const auto* type = engine::ComponentRegistry::instance().find("PlayerChargeBulletSetting");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (const auto& f : type->fields) names.push_back(f.name);
    // Comparing vectors checks the order as well as the names; a new or moved field has to be
    // changed here too.
    EXPECT_EQ(names, (std::vector<std::string>{"_Score", "_DamageText", "_DamageCanvas", "_PixelCamera", "_ComboCount",
                                               "_TutorialFlag"}));
    for (const char* op : {"onPointerDown", "onPointerUp", "MultiTapSystem", "PlayerNomalShoot", "PlayerChargeShoot"})
        EXPECT_NE(engine::ComponentRegistry::instance().find("PlayerBasicSetting")->operation(op), nullptr) << op;
}

}  // namespace
