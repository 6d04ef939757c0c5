/*
 * Steps a small scene holding only a gauge bar and its UI manager, and checks how the gauge
 * refills and which colours it takes. The gauge value is kept in the bar's RectTransform, where
 * BulletGauge reads and writes it. Tests that need equipment set it before load(), then write a
 * starting gauge and run frames.
 */
#include <gtest/gtest.h>

#include "PlayerWorld.hpp"
#include "battle/BulletGauge.hpp"
#include "frontend/ItemSelect.hpp"
#include "platform/engine/ui/Image.hpp"

using player_tests::PlayerWorld;

namespace {

struct GaugeRefillTest : ::testing::Test {
    PlayerWorld w;
    engine::RectTransform* bar = nullptr;

    // Kept out of SetUp so that a test can choose the equipment first and load again for each
    // case. Each call renews bar, which is null before the first.
    void load() {
        w.content.addScene("Refill", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [0, 40]}, {"type": "Image"}],
             "children": [{"name": "Shade", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
            {"name": "UIManager", "components": [{"type": "InGameUIManager", "_Ammunition": "@Canvas/Bar",
                                                  "_BulletGageColor": ["@Canvas/Bar", "@Canvas/Bar/Shade"]}]}]})");
        w.world.loadSceneNow("Refill");
        bar = w.object("Canvas/Bar").get<engine::RectTransform>();
    }
    float gauge() const { return game::BulletGauge::read(*bar); }
    engine::Color color(const std::string& path) { return w.object(path).get<engine::Image>()->color; }
};

TEST_F(GaugeRefillTest, AddsItsStepOnEveryFrameAtNormalSpeedOnly) {
    load();
    struct Case {
        float timeScale;
        float perFrame;
    };
    // The refill is not scaled by time: ten frames at speed 1 take 100 to 112, while a quarter
    // speed adds nothing at all.
    const Case cases[] = {{1, 1.2f}, {0.25f, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        game::BulletGauge::write(*bar, 100);
        w.world.time().setTimeScale(c.timeScale);
        w.frames(10);
        EXPECT_NEAR(gauge(), 100 + 10 * c.perFrame, 1e-3);
        // The value must not disturb the bar's height.
        EXPECT_EQ(bar->size().y, 40);
    }
}

TEST_F(GaugeRefillTest, StopsOnceFullAndMayOvershootByLessThanOneStep) {
    load();
    game::BulletGauge::write(*bar, 279.5f);
    // The first frame still finds the gauge short of full and adds a whole 1.2, giving 280.7. The
    // other four add nothing.
    w.frames(5);
    EXPECT_FLOAT_EQ(gauge(), 280.7f);
    game::BulletGauge::write(*bar, -100);  // after a charge shot from a low gauge
    w.frames(1);
    // A negative gauge climbs by the normal step and is not lifted to zero first.
    EXPECT_FLOAT_EQ(gauge(), -98.8f);
}

TEST_F(GaugeRefillTest, ColoursFollowTheGaugeAfterTheRefillAndTheEquipment) {
    struct Case {
        int equipment;
        float gauge;
        engine::Color light, dark;
    };
    // Turns 0 to 255 channels into the engine's 0 to 1 range, with full alpha.
    const auto rgb = [](int r, int g, int b) { return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
    // The sums are 40.2 and 39.9, so the switch lies between them. Below it items 0 and 1 share
    // the same purple; above it item 1 turns yellow, while item 2 looks like item 0.
    const Case cases[] = {
        // The refill comes first: 39 + 1.2 is full enough, 38.7 + 1.2 is not.
        {0, 10, rgb(184, 83, 253), rgb(138, 0, 159)},    {0, 39, rgb(114, 244, 255), rgb(49, 156, 255)},
        {0, 38.7f, rgb(184, 83, 253), rgb(138, 0, 159)}, {1, 100, rgb(250, 255, 0), rgb(255, 207, 49)},
        {1, 10, rgb(184, 83, 253), rgb(138, 0, 159)},    {2, 200, rgb(114, 244, 255), rgb(49, 156, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.equipment << " gauge " << c.gauge);
        game::ItemSelect::_Sortie_01 = c.equipment;
        load();
        game::BulletGauge::write(*bar, c.gauge);
        // Exactly one frame, because each further one would add another step and could carry 38.7
        // over the switch.
        w.frames(1);
        const engine::Color light = color("Canvas/Bar"), dark = color("Canvas/Bar/Shade");
        EXPECT_NEAR(light.r, c.light.r, 1e-4);
        EXPECT_NEAR(light.g, c.light.g, 1e-4);
        EXPECT_NEAR(light.b, c.light.b, 1e-4);
        EXPECT_NEAR(dark.r, c.dark.r, 1e-4);
        EXPECT_NEAR(dark.g, c.dark.g, 1e-4);
        EXPECT_NEAR(dark.b, c.dark.b, 1e-4);
    }
}

TEST_F(GaugeRefillTest, SoySauceRefillsFaster) {
    game::ItemSelect::_Sortie_01 = 1;
    load();
    game::BulletGauge::write(*bar, 0);
    w.frames(10);
    // The step is 1.2 times the usual 1.2, so ten frames give 14.4 instead of 12.
    EXPECT_NEAR(gauge(), 10 * 1.44f, 1e-3);
}

}  // namespace
