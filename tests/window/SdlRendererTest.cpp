#include "window/SdlRendererFixture.hpp"

namespace {

using window_tests::near;
using window_tests::Rgb;
using window_tests::SdlRendererTest;

TEST_F(SdlRendererTest, WorldThenInterfaceInsideTheLetterbox) {
    t.scene("S", R"({"objects": [
        {"name": "Cam", "position": [1, 0], "components": [{"type": "Camera", "main": true, "backgroundColor": "#20C040"}]},
        {"name": "Back", "position": [1, 0], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:player/costume_0", "size": [2, 2], "sortingOrder": 1}]},
        {"name": "Front", "position": [1, 0], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:player/costume_0", "size": [1, 1], "color": [0, 0, 0, 1],
           "sortingOrder": 2}]},
        {"name": "Glow", "position": [4, 2], "components": [
          {"type": "ParticleEffect", "count": 1, "speed": 0, "lifetime": 10, "startSize": 1, "endSize": 1,
           "startColor": "#FF00FF", "endColor": "#FF00FF"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Blue", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
            {"type": "Image", "color": "#2040FF"}]},
          {"name": "Faded", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [400, 100], "sizeDelta": [200, 100]},
            {"type": "CanvasGroup", "alpha": 0.5}],
           "children": [{"name": "White", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": "#FFFFFF"}]}]},
          {"name": "Off", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [700, 100], "sizeDelta": [200, 100]},
            {"type": "Image", "color": "#FFFFFF"},
            {"type": "Button", "interactable": false}]},
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "anchoredPosition": [100, -100], "sizeDelta": [800, 200]},
            {"type": "Text", "text": "たまご<color=#FF0000>あか</color>", "fontSize": 80, "color": "#000000"}]}]}]})");
    SDL_Surface* s = shoot();
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 960);
    EXPECT_EQ(s->h, 540);

    // Background where nothing is.
    EXPECT_TRUE(near(at(s, 1800, 100), {0x20, 0xC0, 0x40}));
    // The camera looks at x = 1: objects there are in the middle. The small egg tinted black
    // (order 2) covers the middle of the big one (order 1), which shows around it.
    EXPECT_TRUE(near(at(s, 960, 540), {0, 0, 0}));
    const Rgb egg = at(s, 960 - 75, 540);
    EXPECT_FALSE(near(egg, {0x20, 0xC0, 0x40}, 30)) << "the big egg is not drawn";
    EXPECT_FALSE(near(egg, {0, 0, 0}, 30)) << "the small egg is too big";
    // The particle at (4, 2): 3 × 200 to the right, 2 × 200 up from the middle.
    EXPECT_TRUE(near(at(s, 960 + 600, 540 + 400), {255, 0, 255}, 40));
    // Interface: a plain rectangle, half opacity through a canvas group, a disabled button's tint.
    EXPECT_TRUE(near(at(s, 200, 150), {0x20, 0x40, 0xFF}));
    EXPECT_TRUE(near(at(s, 500, 150), {(255 + 0x20) / 2, (255 + 0xC0) / 2, (255 + 0x40) / 2}));
    const int off = static_cast<int>(0.78f * 0.5f * 255 + 0.5f * 0x20), offG = static_cast<int>(0.78f * 0.5f * 255 + 0.5f * 0xC0),
              offB = static_cast<int>(0.78f * 0.5f * 255 + 0.5f * 0x40);
    EXPECT_TRUE(near(at(s, 800, 150), {off, offG, offB}));

    // The text: black strokes, and red ones for the coloured run, inside its box.
    int black = 0, red = 0;
    for (int y = 100; y < 300; y += 2)
        for (int x = 100; x < 900; x += 2) {
            const Rgb c = at(s, static_cast<float>(x), static_cast<float>(1080 - y));
            black += c.r < 40 && c.g < 40 && c.b < 40;
            red += c.r > 200 && c.g < 60 && c.b < 60;
        }
    EXPECT_GT(black, 100);
    EXPECT_GT(red, 100);
    SDL_FreeSurface(s);
}

}  // namespace
