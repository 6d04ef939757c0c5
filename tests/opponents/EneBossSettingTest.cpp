/*
 * Checks a boss from its first hit to its removal: points, gauge, flashing, attacks and the
 * ordered steps of its fall. The boss is built from a template whose hooks call BossHooks, which
 * writes the state of the battle into a journal at each call. Tests place the boss, wear it down
 * with tagged touches or CutinDamage, and then read fields, cues and journal. The fall slows game
 * time to a quarter, so from then on stepped seconds and game seconds differ. Score and defeat
 * counts live in the sortie record and the save data, which must change once per fall.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OpponentWorld.hpp"
#include "opponents/EneBossSetting.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "state/SaveData.hpp"
#include "state/SortieRecord.hpp"

using opponent_tests::OpponentWorld;

namespace {

// Stands in for the battle's driver, interface and player: each hook notes what the battle
// looked like when the boss called it, so the order of the fall can be read back.
struct BossHooks : engine::Component {
    // Static because the component is created by the engine and the fixture has no other way to
    // hand it the vector. SetUp points it at the current test's journal before any hook can run,
    // and note() relies on that.
    static inline std::vector<std::string>* journal = nullptr;
    void note(const std::string& hook) {
        const auto& sortie = game::SortieRecord::current();
        // The float is written with six decimals, so a normal time scale reads "1.000000" in the
        // expected lines.
        journal->push_back(hook + " score=" + std::to_string(sortie.score) +
                           " scale=" + std::to_string(world().time().timeScale()) +
                           " bullets=" + std::to_string(world().findAllWithTag("Ene_Bullet_01").size()) +
                           " background=" + (sortie.pauseInBackground ? "pauses" : "ignored"));
    }
    void untouchable() { note("player"); }
    void stopClock() { note("clock"); }
    void lockControls() { note("controls"); }
    void endBossBattle() { note("driver"); }
};

constexpr float kFullWidth = 300;

struct EneBossSettingTest : ::testing::Test {
    OpponentWorld w;
    std::vector<std::string> journal;

    void SetUp() override {
        BossHooks::journal = &journal;
        // The registration gives the hook names their meaning, so it comes before the boss
        // template that uses them is instantiated.
        engine::ComponentRegistry::instance()
            .add<BossHooks>("BossHooks")
            .op("untouchable", &BossHooks::untouchable)
            .op("stopClock", &BossHooks::stopClock)
            .op("lockControls", &BossHooks::lockControls)
            .op("endBossBattle", &BossHooks::endBossBattle);
        w.content.addTemplate("test/Bullet01", R"({"name": "B1", "tag": "Ene_Bullet_01",
            "components": [{"type": "Body2D"}, {"type": "CircleCollider", "radius": 0.1, "layer": 9}]})");
        w.content.addTemplate("test/Bullet02", R"({"name": "B2", "tag": "Ene_Bullet_02",
            "components": [{"type": "Body2D"}, {"type": "CircleCollider", "radius": 0.1, "layer": 9}]})");
        // Ten points on a gauge 300 wide make 30 units a point. Slots one and three share a bullet
        // and slot two has another, which lets tests tell slots apart by tag and angle; there is
        // no fourth entry.
        w.content.addTemplate("test/Boss", R"({"name": "Boss", "tag": "Ene101_Medamaya", "components": [
            {"type": "SpriteRenderer"}, {"type": "Body2D"}, {"type": "BoxCollider", "size": [1, 1], "layer": 8},
            {"type": "CuePlayer"},
            {"type": "EneBossSetting", "_EneHP": 10, "_EneHPGage": "@Boss/UI/Gauge",
             "_Ammunition": "@Boss/UI/Gauge/Fill", "_Score": "record:Score",
             "_EneBullet": ["template:test/Bullet01", "template:test/Bullet02", "template:test/Bullet01"],
             "_PlayerBasicSetting": {"target": "@Hooks", "call": "BossHooks.untouchable"},
             "_InGameUIManager": [{"target": "@Hooks", "call": "BossHooks.stopClock"},
                                  {"target": "@Hooks", "call": "BossHooks.lockControls"}],
             "_IngameInitializer": {"target": "@Hooks", "call": "BossHooks.endBossBattle"}}],
          "children": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Gauge", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [300, 40]}],
             "children": [{"name": "Fill", "components": [
               {"type": "RectTransform", "sizeDelta": [300, 40]}, {"type": "Image"}]}]}]}]})");
        // The hooks' target is looked up by name, so this object is made here, before place()
        // brings in the boss.
        w.world.createObject("Hooks").add<BossHooks>();
        w.world.createObject("Pixel");
    }

    // Looks the boss up afresh at each call and dereferences the result, so place() must come
    // first. It also finds a boss that is inactive, which the end of the fall depends on.
    engine::GameObject& boss() { return *w.world.findByPath("Boss"); }
    game::EneBossSetting& setting() { return *boss().get<game::EneBossSetting>(); }
    engine::Vec2 fill() { return w.world.findByPath("Boss/UI/Gauge/Fill")->get<engine::RectTransform>()->size(); }
    bool gaugeShown() { return w.world.findByPath("Boss/UI/Gauge")->activeSelf(); }

    void place() {
        w.world.instantiate("test/Boss", {2, 0});
        // One frame lets start-up run, so the points and the gauge's share per point are set
        // before a test reads them or hits.
        w.frames(1);
    }
    // Hits in separate physics steps.
    void hit(const std::string& tag, int times = 1) {
        // Each round makes a new object, keeps it for two frames and removes it, then runs one
        // more frame so that the next touch counts as a new contact. A hit therefore costs three
        // frames, which matters in timed tests.
        for (int i = 0; i < times; ++i) {
            auto& shot = w.touch(tag, {2, 0});
            w.frames(2);
            w.world.destroy(shot);
            w.frames(1);
        }
    }
    int count(const std::string& cue) const {
        int n = 0;
        for (const auto& c : w.cues()) n += c == cue;
        return n;
    }
};

TEST_F(EneBossSettingTest, FallsFromExactlyTheHitThatTakesItsPointsToZero) {
    struct Case {
        const char* tag;
        int survivingHits;
        int pointsLeftAfterKill;
    };
    // Bullet_02 takes three points and the other two take one. So 10 - 3 * 3 leaves 1 and the
    // fourth hit ends at -2, while nine single points leave 1 and the tenth ends at exactly 0.
    const Case cases[] = {{"Player_Bullet_01", 9, 0}, {"Player_Invincible", 9, 0}, {"Player_Bullet_02", 3, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        w.audio.clearPlays();
        place();
        hit(c.tag, c.survivingHits);
        EXPECT_FALSE(setting().defeated());
        EXPECT_EQ(count("SE_In_Ene_Damage"), c.survivingHits);
        hit(c.tag);
        EXPECT_TRUE(setting().defeated());
        EXPECT_EQ(setting()._DamageCount, c.pointsLeftAfterKill);
        EXPECT_EQ(count("SE_In_Ene_Boss_Destroy"), 1);
        // The fallen boss would otherwise stay for a while and be found by path in place of the
        // next one. Time is still slowed from the fall, so it is reset too.
        w.world.destroy(boss());
        w.frames(1);
        w.world.time().setTimeScale(1);
    }
}

TEST_F(EneBossSettingTest, OtherTagsDoNoHarm) {
    place();
    hit("Player");
    hit("Ene_Bullet_01");
    hit("Respawn");
    EXPECT_EQ(setting()._DamageCount, 10);
    EXPECT_EQ(fill().x, kFullWidth);
}

TEST_F(EneBossSettingTest, OneScreenClearTakesTenPointsAndBlinksWhileItFalls) {
    place();
    // Ten points go at once, so a boss with full points reaches exactly zero without a contact.
    setting().CutinDamage();
    EXPECT_TRUE(setting().defeated());
    EXPECT_EQ(setting()._DamageCount, 0);
    auto* picture = boss().get<engine::SpriteRenderer>();
    // The blink: 0.1 s gone, 0.1 s shown, ten times, on the slowed game time.
    w.frames(1);
    EXPECT_EQ(picture->color.a, 0);
    // Dividing by kSlowMotion turns game time into stepped time: 0.1 s at quarter speed takes 0.4
    // s of frames.
    w.seconds(0.1 / game::EneBossSetting::kSlowMotion);
    EXPECT_EQ(picture->color.a, 1);
    EXPECT_TRUE(boss().activeSelf());
}

TEST_F(EneBossSettingTest, GaugeShrinksByItsShareOfEveryPointAndStaysFortyHigh) {
    place();
    EXPECT_FLOAT_EQ(setting()._BossDamge, kFullWidth / 10);
    const struct {
        // The damage runs 1, 3, 3, 1, 1, 3, which is 12 points in all. The last hit leaves -2
        // points and so a width of -2 * 30 = -60.
        const char* tag;
        float width;
    } hits[] = {{"Player_Bullet_01", 270}, {"Player_Bullet_02", 180}, {"Player_Bullet_02", 90},
                {"Player_Invincible", 60}, {"Player_Bullet_01", 30}, {"Player_Bullet_02", -60}};
    for (const auto& h : hits) {
        hit(h.tag);
        EXPECT_FLOAT_EQ(fill().x, h.width) << "the killing hit is not clamped either";
        EXPECT_FLOAT_EQ(fill().y, 40);
    }
    EXPECT_TRUE(setting().defeated());
}

TEST_F(EneBossSettingTest, GaugeShowsForHalfASecondFromTheFirstHitOfASeries) {
    place();
    EXPECT_FALSE(gaugeShown());
    // Stepping until the points change starts the clock in the very frame of the hit, instead of
    // guessing how many frames the contact takes.
    auto& first = w.touch("Player_Bullet_01", {2, 0});
    while (setting()._DamageCount == 10) w.frames(1);
    w.world.destroy(first);
    EXPECT_TRUE(gaugeShown());
    w.seconds(0.25);
    // The second hit lands around 0.25 s and itself takes 0.05 s of frames, so the next check is
    // at about 0.45 s and the one after at about 0.55 s, either side of the half second.
    hit("Player_Bullet_01");
    w.seconds(0.15);
    EXPECT_TRUE(gaugeShown());
    w.seconds(0.1);
    EXPECT_FALSE(gaugeShown()) << "the second hit does not keep it up";
    // About 0.85 s in, past the half second that the second hit would have started, so its timer
    // has not brought the gauge back either.
    w.seconds(0.3);
    EXPECT_FALSE(gaugeShown());
    hit("Player_Bullet_01");
    EXPECT_TRUE(gaugeShown()) << "the next hit shows it again";
}

TEST_F(EneBossSettingTest, EachSurvivedHitFlashesOrangeThenWhite) {
    place();
    auto* picture = boss().get<engine::SpriteRenderer>();
    auto& shot = w.touch("Player_Bullet_01", {2, 0});
    w.frames(2);
    w.world.destroy(shot);
    // The flash begins as orange with no alpha, turns opaque orange three frames later and ends in
    // opaque white.
    EXPECT_EQ(picture->color, (engine::Color{1, 0.5f, 0, 0}));
    w.frames(3);
    EXPECT_EQ(picture->color, (engine::Color{1, 0.5f, 0, 1}));
    w.frames(3);
    EXPECT_EQ(picture->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(count("SE_In_Ene_Damage"), 1);
}

TEST_F(EneBossSettingTest, FallRunsItsStepsInOrderAndClearsOnlyTheFirstBulletKind) {
    place();
    // The bullets sit at x = -3, well away from the boss at x = 2, so they take no part in its
    // contacts.
    for (int i = 0; i < 3; ++i) w.world.pool().spawn("test/Bullet01", {-3, 2.0f - i});
    w.world.pool().spawn("test/Bullet02", {-3, -2});
    // Leaves one point, so the CutinDamage below is the blow that fells it. Emptying the journal
    // then makes its four entries those of the fall alone.
    hit("Player_Bullet_01", 9);
    journal.clear();
    w.vibration.buzzes();
    const auto buzzesBefore = w.vibration.buzzes().size();
    setting().CutinDamage();
    const std::vector<std::string> expected = {
        "player score=0 scale=1.000000 bullets=3 background=pauses",
        "clock score=5000 scale=1.000000 bullets=3 background=pauses",
        "controls score=5000 scale=1.000000 bullets=3 background=pauses",
        "driver score=5000 scale=1.000000 bullets=3 background=ignored",
    };
    ASSERT_EQ(journal.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(journal[i], expected[i]);
    // The driver's entry is matched on score and background only, so this test leaves open whether
    // slow motion has begun by that call.
    EXPECT_NE(journal[3].find("driver score=5000"), std::string::npos);
    EXPECT_NE(journal[3].find("background=ignored"), std::string::npos);
    // Slow motion, the buzz and the disabled collider are checked before any frame runs, so they
    // must happen inside CutinDamage itself. The bullets get one frame to disappear.
    EXPECT_EQ(w.world.time().timeScale(), game::EneBossSetting::kSlowMotion);
    EXPECT_EQ(w.vibration.buzzes().size(), buzzesBefore + 1);
    EXPECT_FALSE(boss().get<engine::Collider2D>()->enabled());
    w.frames(1);
    EXPECT_TRUE(w.world.findAllWithTag("Ene_Bullet_01").empty());
    EXPECT_EQ(w.world.findAllWithTag("Ene_Bullet_02").size(), 1u) << "the second kind flies on";
    EXPECT_EQ(count("SE_In_Ene_Boss_Destroy"), 1);
    // Half a second of game time at a quarter speed: two seconds of frames.
    w.frames(118);
    EXPECT_TRUE(boss().activeSelf());
    w.frames(2);
    EXPECT_FALSE(boss().activeSelf());
}

TEST_F(EneBossSettingTest, DefeatCountsOnceEvenWhenTwoHitsOfOneStepOverkill) {
    place();
    hit("Player_Bullet_01", 9);
    auto& a = w.touch("Player_Bullet_02", {2, 0});
    // Offset by 0.1 it still overlaps the boss's box of 1 by 1, so both contacts arrive in the
    // same step.
    auto& b = w.touch("Player_Bullet_02", {2, 0.1f});
    w.frames(2);
    w.world.destroy(a);
    w.world.destroy(b);
    w.frames(1);
    // One point was left, and 1 - 3 - 3 = -5. The second hit still takes its points after the fall
    // has begun, but must not start a second fall.
    EXPECT_EQ(setting()._DamageCount, -5) << "both hits took their points";
    const auto& sortie = game::SortieRecord::current();
    EXPECT_EQ(sortie.score, 5000);
    EXPECT_EQ(sortie.defeatCount(101), 1);
    EXPECT_EQ(game::SaveData::of(w.world).defeatCount(101).get(), 1);
    EXPECT_EQ(count("SE_In_Ene_Boss_Destroy"), 1);
    // The nine earlier hits call no hook, so four entries mean one fall.
    EXPECT_EQ(journal.size(), 4u) << "each hook once";
}

TEST_F(EneBossSettingTest, ABossOfNoKnownTagFallsButCountsNothing) {
    place();
    // The tag changes after start-up, so the score must go by the tag carried at the moment of the
    // fall. All four hooks still run, and the battle ends as usual.
    boss().setTag("Ene201_Omrius");
    setting().CutinDamage();
    EXPECT_TRUE(setting().defeated());
    EXPECT_EQ(game::SortieRecord::current().score, 0);
    EXPECT_EQ(game::SortieRecord::current().defeatCount(201), 0);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(EneBossSettingTest, AttackOperationsFireTheirSlotAtTheirAngleWithTheShotCue) {
    place();
    struct Case {
        void (game::EneBossSetting::*attack)();
        const char* tag;
        float rotation;
    };
    const Case cases[] = {{&game::EneBossSetting::EneAttack, "Ene_Bullet_01", 90},
                          {&game::EneBossSetting::EneAttack02, "Ene_Bullet_02", 90},
                          {&game::EneBossSetting::EneAttack03, "Ene_Bullet_01", 135}};
    for (const auto& c : cases) {
        (setting().*c.attack)();
        bool found = false;
        for (auto* bullet : w.world.findAllWithTag(c.tag))
            found = found || bullet->transform().rotation() == c.rotation;
        EXPECT_TRUE(found) << c.tag << " at " << c.rotation;
        // Clears the field after each case, as a bullet left over from slot one would be among
        // those found for slot three.
        for (auto* bullet : w.world.findAllWithTag(c.tag)) w.world.pool().despawn(*bullet);
    }
    setting().EneAttack04();  // an empty slot plays the cue and fires nothing
    // Three filled slots and the empty fourth make four cues, so the sound does not depend on a
    // bullet being fired.
    EXPECT_EQ(count("SE_In_Ene_Shoot"), 4);
    setting().EneRushAttack02();
    setting().EneAttackMedamaya();
    EXPECT_EQ(count("SE_In_Ene_Boss_Rush02"), 1);
    EXPECT_EQ(count("SE_In_UI_Caution"), 1);
}

}  // namespace
