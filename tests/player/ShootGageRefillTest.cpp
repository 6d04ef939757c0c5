/*
 * Checks the component that refills the gauge bar, alone in a scene without a player. Each test
 * writes a starting value through BulletGauge, runs some frames and reads the value back from the
 * same bar.
 */
#include <gtest/gtest.h>

#include "PlayerWorld.hpp"
#include "battle/BulletGauge.hpp"
#include "frontend/ItemSelect.hpp"

using player_tests::PlayerWorld;

namespace {

struct ShootGageRefillTest : ::testing::Test {
    PlayerWorld w;
    // Null until load() has run, so gauge() may not be called before it.
    engine::RectTransform* bar = nullptr;

    void load() {
        w.content.addScene("Refill", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [0, 40]},
                                           {"type": "ShootGageRefill"}]}]}]})");
        w.world.loadSceneNow("Refill");
        bar = w.object("Canvas/Bar").get<engine::RectTransform>();
    }
    float gauge() const { return game::BulletGauge::read(*bar); }
};

TEST_F(ShootGageRefillTest, AddsItsStepOnEveryFrameAtNormalSpeedOnly) {
    load();
    struct Case {
        float timeScale;
        float perFrame;
    };
    // The step is not scaled with time: at speed 1 ten frames give 100 + 12 = 112, while at 0.25
    // nothing is added at all.
    const Case cases[] = {{1, 1.2f}, {0.25f, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        game::BulletGauge::write(*bar, 100);
        w.world.time().setTimeScale(c.timeScale);
        w.frames(10);
        EXPECT_NEAR(gauge(), 100 + 10 * c.perFrame, 1e-3);
        EXPECT_EQ(bar->size().y, 40);
    }
}

TEST_F(ShootGageRefillTest, StopsOnceFullAndMayOvershootByLessThanOneStep) {
    load();
    // The first frame gives 279.5 + 1.2 = 280.7, and the other four add nothing.
    game::BulletGauge::write(*bar, 279.5f);
    w.frames(5);
    EXPECT_FLOAT_EQ(gauge(), 280.7f);
    game::BulletGauge::write(*bar, -100);  // after a charge shot from a low gauge
    w.frames(1);
    EXPECT_FLOAT_EQ(gauge(), -98.8f);
}

TEST_F(ShootGageRefillTest, SoySauceRefillsFaster) {
    // Chosen before load(). The step becomes 1.44, so ten frames give 14.4 instead of 12.
    game::ItemSelect::_Sortie_01 = 1;
    load();
    game::BulletGauge::write(*bar, 0);
    w.frames(10);
    EXPECT_NEAR(gauge(), 10 * 1.44f, 1e-3);
}

}  // namespace
