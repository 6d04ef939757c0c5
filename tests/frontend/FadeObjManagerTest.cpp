/*
 * Checks an endless alpha pulse on background sprites: the front ones go from 1 to 0 in 3 s and
 * back in another 3 s, while the back ones stay solid. The fixture wires three sprites of each
 * kind to one manager and loads the scene, so a test begins with the pulse already running.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrontendWorld.hpp"
#include "frontend/FadeObjManager.hpp"
#include "platform/engine/SpriteRenderer.hpp"

using frontend_tests::FrontendWorld;

namespace {

class FadeObjManagerTest : public ::testing::Test {
protected:
    FrontendWorld w;

    void SetUp() override {
        std::string sprites, front, back;
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            sprites += R"(, {"name": "Front)" + n + R"(", "components": [{"type": "SpriteRenderer"}]})";
            // The back sprites start half transparent, so finding them at 1 later shows that the
            // manager made them solid.
            sprites += R"(, {"name": "Back)" + n +
                       R"(", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0.5]}]})";
            front += std::string(i ? ", " : "") + "\"@Front" + n + "\"";
            back += std::string(i ? ", " : "") + "\"@Back" + n + "\"";
        }
        w.textScene("Pulse", sprites + R"(, {"name": "Bg", "components": [{"type": "FadeObjManager", "_Bg_Front": [)" +
                                 front + R"(], "_Bg_Back": [)" + back + "]}]}");
        w.load("Pulse");
    }
    float alpha(const std::string& name) { return w.component<engine::SpriteRenderer>(name).color.a; }
};

TEST_F(FadeObjManagerTest, FrontLayerBreathesOutAndBackInOverASolidBackLayer) {
    for (const char* front : {"Front0", "Front1", "Front2"}) {
        EXPECT_GT(alpha(front), 0.9f) << front;
    }
    w.seconds(1.5);
    for (const char* front : {"Front0", "Front1", "Front2"}) {
        EXPECT_GT(alpha(front), 0.05f) << front;
        EXPECT_LT(alpha(front), 0.95f) << front;
    }
    w.seconds(1.5);
    EXPECT_NEAR(alpha("Front0"), 0.0f, 0.02f) << "out after 3 s";
    w.seconds(3.0);
    EXPECT_NEAR(alpha("Front0"), 1.0f, 0.02f) << "and back in after 3 s more";
    w.seconds(3.0);
    EXPECT_NEAR(alpha("Front2"), 0.0f, 0.02f) << "without end";
    for (const char* back : {"Back0", "Back1", "Back2"}) EXPECT_EQ(alpha(back), 1.0f) << back;
}

TEST_F(FadeObjManagerTest, StartingAgainRestartsThePulse) {
    w.seconds(1.5);
    auto& manager = w.component<game::FadeObjManager>("Bg");
    manager.start();
    // Read before another frame runs, so start() itself has to put the alpha back to 1.
    EXPECT_EQ(alpha("Front1"), 1.0f) << "the running pulse starts over";
    w.seconds(3.0);
    // Three seconds after the restart the layer is out. Had the first pulse kept its place, it
    // would be at 4.5 s, about halfway back in.
    EXPECT_NEAR(alpha("Front1"), 0.0f, 0.02f);
}

}  // namespace
