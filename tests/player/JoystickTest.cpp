/*
 * Follows a thumb's movement from the pointer to the input axes and on to the character's height.
 * The joystick turns the offset from the press point into two axes and a stored deflection, and
 * that deflection moves the character one fixed step per frame between two limits.
 * PlayerController is tested apart, in a scene without a joystick, where the test sets the axis
 * itself.
 */
#include <gtest/gtest.h>

#include "PlayerWorld.hpp"
#include "battle/MovableJoystick.hpp"
#include "battle/PlayerController.hpp"

using game::MovableJoystick;
using player_tests::PlayerWorld;

namespace {

struct JoystickTest : ::testing::Test {
    PlayerWorld w;
    // Has to stay below w, since members are initialised in the order of their declaration.
    engine::Input& input = w.world.input();
    const std::string area = "Shooting_Player/Controls/JoystickArea";

    // Looked up on each call, because the object exists only once battle() has run.
    MovableJoystick& joystick() { return *w.object(area).get<MovableJoystick>(); }
    engine::Vec2 basePosition() { return w.object(area + "/Base").get<engine::RectTransform>()->screenPosition(); }
    engine::Vec2 knobPosition() { return w.object(area + "/Base/Knob").get<engine::RectTransform>()->screenPosition(); }
    float y() { return w.playerObject().transform().position().y; }
    void placePlayer(float atY) { w.playerObject().transform().setPosition({-3.6f, atY, 0}); }
};

TEST_F(JoystickTest, BaseJumpsUnderTheThumbAndTheKnobFollowsWithinTheRadius) {
    w.battle();
    const engine::InputAxes& axes = input.axes();
    EXPECT_TRUE(axes.has("Horizontal"));
    EXPECT_TRUE(axes.has("Vertical"));
    EXPECT_EQ(w.object(area + "/Base").get<engine::RectTransform>()->size(), engine::Vec2(200, 200));
    // Before the first touch it waits wholly on screen, where a thumb finds it.
    const engine::Vec2 rest = joystick().restPosition;
    EXPECT_EQ(basePosition(), rest);
    EXPECT_EQ(knobPosition(), rest);
    EXPECT_GE(rest.x, 100);
    EXPECT_GE(rest.y, 100);

    input.pointerDown(0, {200, 300});
    w.frames(1);
    EXPECT_EQ(basePosition(), engine::Vec2(200, 300));
    EXPECT_EQ(knobPosition(), engine::Vec2(200, 300));

    input.pointerMove(0, {200, 450});  // 150 up, beyond the radius of 100
    w.frames(1);
    EXPECT_EQ(knobPosition(), engine::Vec2(200, 400));
    // An offset of 150 over a radius of 100 is cut to 1, just as the knob is held at 400.
    EXPECT_FLOAT_EQ(axes.raw("Vertical"), 1);
    EXPECT_FLOAT_EQ(axes.raw("Horizontal"), 0);
    EXPECT_FLOAT_EQ(joystick()._CharacterControl, 1);
    EXPECT_TRUE(w.object(area + "/Base/Active").activeSelf());

    // The offset is taken from the press point (200, 300), not from the last position. Its length
    // is exactly 100, so nothing is cut and the axes are 60/100 and −80/100.
    input.pointerMove(0, {260, 220});  // (60, −80): inside the radius
    w.frames(1);
    EXPECT_NEAR(axes.raw("Horizontal"), 0.6f, 1e-6);
    EXPECT_NEAR(axes.raw("Vertical"), -0.8f, 1e-6);
    EXPECT_EQ(basePosition(), engine::Vec2(200, 300)) << "the base stays where the press began";

    input.pointerUp(0, {260, 220});
    w.frames(1);
    EXPECT_EQ(basePosition(), joystick().restPosition) << "the base goes back to wait for the thumb";
    EXPECT_EQ(knobPosition(), joystick().restPosition);
    EXPECT_EQ(axes.raw("Vertical"), 0);
    // Letting go has to clear the stored deflection, or the character would drift on.
    EXPECT_EQ(joystick()._CharacterControl, 0);
    EXPECT_FALSE(w.object(area + "/Base/Active").activeSelf());
}

TEST_F(JoystickTest, CharacterStepsAFixedAmountPerFrameWhateverTheDeflection) {
    w.battle();
    placePlayer(0);
    joystick().UpdateVirtualAxes({0, 20});  // a fifth of the way up
    w.frames(5);
    // A deflection of 0.2 still moves the full 0.08 per frame, so only its direction matters.
    EXPECT_NEAR(y(), 5 * 0.08f, 1e-5);
}

TEST_F(JoystickTest, LimitsAreTestedBeforeTheStep) {
    struct Case {
        float startY;
        float deflection;
        float endY;
    };
    // From 1.5 one step is allowed and ends at 1.58, where the next is refused. From 1.51 none is
    // allowed. The bottom works the same way between −2.07 and −2.08.
    const Case cases[] = {{1.5f, 1, 1.58f}, {1.51f, 1, 1.51f}, {-2.07f, -1, -2.15f}, {-2.08f, -1, -2.08f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startY);
        PlayerWorld fresh;
        fresh.battle();
        fresh.playerObject().transform().setPosition({-3.6f, c.startY, 0});
        // Sets the stored deflection directly, without a touch or the axes.
        fresh.object(area).get<MovableJoystick>()->_CharacterControl = c.deflection;
        fresh.seconds(1);
        EXPECT_NEAR(fresh.playerObject().transform().position().y, c.endY, 1e-5);
    }
}

TEST_F(JoystickTest, HeldUpOrDownTheCharacterEndsWithinOneStepOfTheLimits) {
    w.battle();
    placePlayer(0);
    joystick()._CharacterControl = 1;
    // Starting at 0, the 19th step reaches 1.52, which is past the limit, and the character stays
    // there.
    w.seconds(2);
    EXPECT_GT(y(), MovableJoystick::kTopLimit);
    EXPECT_LE(y(), 1.58f + 1e-5f);
    joystick()._CharacterControl = -1;
    w.seconds(3);
    EXPECT_LT(y(), MovableJoystick::kBottomLimit);
    EXPECT_GE(y(), -2.15f - 1e-5f);
}

TEST_F(JoystickTest, HidingUnregistersTheAxesButKeepsTheDeflection) {
    w.battle();
    // The full radius downwards, which gives a deflection of −1.
    joystick().UpdateVirtualAxes({0, -100});
    w.object(area).setActive(false);
    EXPECT_FALSE(input.axes().has("Vertical"));
    EXPECT_FALSE(input.axes().has("Horizontal"));
    EXPECT_EQ(joystick()._CharacterControl, -1);

    placePlayer(0);
    w.object(area).setActive(true);
    EXPECT_TRUE(input.axes().has("Vertical"));
    // No new touch is made; the kept −1 alone produces this step.
    w.frames(1);
    EXPECT_NEAR(y(), -0.08f, 1e-6) << "shown again, it moves with the old deflection";
}

TEST(PlayerControllerTest, PhysicsTickMoverReadsTheVerticalAxis) {
    PlayerWorld w;
    w.content.addScene("Mover", R"({"objects": [
        {"name": "JoyStickUI", "active": false},
        {"name": "Mover", "components": [{"type": "PlayerController", "_JoyStickUI": "@JoyStickUI"}]}]})");
    w.world.loadSceneNow("Mover");
    engine::GameObject& mover = w.object("Mover");
    engine::InputAxes& axes = w.world.input().axes();
    // No joystick registers the axis in this scene, so the test does.
    axes.add("Vertical");

    axes.set("Vertical", 0.3f);
    w.frames(9);  // 0.15 s: seven physics ticks
    // Each tick moves 0.1 whatever the size of the axis value: seven ticks at 0.3 give 0.7.
    EXPECT_NEAR(mover.transform().position().y, 0.7f, 1e-5);
    EXPECT_TRUE(w.object("JoyStickUI").activeSelf());

    struct Case {
        float startY;
        float v;
        float endY;
    };
    // As with the joystick, the limit is tested before the step, but the range is wider and a step
    // is 0.1.
    const Case cases[] = {{2.75f, 1, 2.85f}, {2.76f, 1, 2.76f}, {-4, -1, -4.1f}, {-4.01f, -1, -4.01f}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startY);
        mover.transform().setPosition({0, c.startY, 0});
        axes.set("Vertical", c.v);
        w.seconds(1);
        EXPECT_NEAR(mover.transform().position().y, c.endY, 1e-5);
        // The joystick picture follows the axis and not the movement: at 2.76 with the axis at 1
        // the mover stands still and the picture is shown.
        EXPECT_EQ(w.object("JoyStickUI").activeSelf(), c.v != 0);
    }
}

}  // namespace
