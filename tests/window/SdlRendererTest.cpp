#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/ui/Text.hpp"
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

// A turned picture goes as triangles. SDL's software renderer (the one on the dummy driver)
// overflowed on triangles about the screen's size and read outside the texture: the sky turned a
// hundredth of a degree crashed the game's opening in a window of this size. Turned that little,
// it must look as it does upright (drawn as a copy).
TEST_F(SdlRendererTest, ATurnedPictureAsLargeAsTheScreenShowsItsPicture) {
    auto sky = [this](float degrees, engine::Vec2 size) {
        t.scene("S", R"({"objects": [
            {"name": "Cam", "components": [{"type": "Camera", "main": true, "backgroundColor": "#20C040"}]},
            {"name": "Sky", "components": [
              {"type": "SpriteRenderer", "sprite": "sprite:stages/stage3_sky", "pivot": [0.5, 0.5]}]}]})");
        t.object("Sky").transform().setLocalRotation(degrees);
        t.component<engine::SpriteRenderer>("Sky").size = size;
        return shoot();
    };
    SDL_Surface* upright = sky(0, {9.6f, 5.4f});
    SDL_Surface* turned = sky(0.01f, {9.6f, 5.4f});
    ASSERT_NE(upright, nullptr) << IMG_GetError();
    ASSERT_NE(turned, nullptr) << IMG_GetError();
    int samples = 0, same = 0;
    for (float y = 20; y < 1080; y += 40)
        for (float x = 20; x < 1920; x += 40) {
            ++samples;
            same += near(at(turned, x, y), at(upright, x, y), 12);
        }
    EXPECT_GE(same, samples * 99 / 100) << same << " of " << samples;
    SDL_FreeSurface(upright);
    SDL_FreeSurface(turned);

    // Turned further and larger than the screen, in cells: no gap between them.
    SDL_Surface* large = sky(10, {12, 7});
    ASSERT_NE(large, nullptr) << IMG_GetError();
    int background = 0;
    for (float y = 20; y < 1080; y += 40)
        for (float x = 20; x < 1920; x += 40) background += near(at(large, x, y), {0x20, 0xC0, 0x40}, 30);
    EXPECT_EQ(background, 0);
    SDL_FreeSurface(large);
}

// Mirrored pictures: the logo as it is, mirrored left to right beside it and upside down below it.
TEST_F(SdlRendererTest, MirroredPicturesAreTheirMirrorImages) {
    t.scene("S", R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "main": true, "backgroundColor": "#20C040"}]},
        {"name": "Plain", "position": [-2.5, 1.3], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:ui/title_logo", "size": [3.6, 1.6], "pivot": [0.5, 0.5]}]},
        {"name": "LeftRight", "position": [2.5, 1.3], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:ui/title_logo", "size": [3.6, 1.6], "pivot": [0.5, 0.5], "flipX": true}]},
        {"name": "UpsideDown", "position": [-2.5, -1.3], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:ui/title_logo", "size": [3.6, 1.6], "pivot": [0.5, 0.5], "flipY": true}]}]})");
    SDL_Surface* s = shoot();
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // In the half-size capture each logo is 360 × 160 pixels: the plain one from (50, 60), the
    // one mirrored left to right from (550, 60), the upside-down one from (50, 320).
    auto px = [s](int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    // SDL's software renderer sets a copy mirrored left to right one pixel to the left.
    auto shows = [&px](Rgb want, int x, int y) { return near(px(x, y), want, 24) || near(px(x - 1, y), want, 24); };
    int samples = 0, leftRight = 0, upsideDown = 0, unlikeItsMirror = 0;
    for (int j = 0; j < 160; j += 3)
        for (int i = 0; i < 360; i += 3) {
            const Rgb plain = px(50 + i, 60 + j);
            ++samples;
            leftRight += shows(plain, 550 + 359 - i, 60 + j);
            upsideDown += shows(plain, 50 + i, 320 + 159 - j);
            unlikeItsMirror += !shows(plain, 50 + 359 - i, 60 + j);
        }
    EXPECT_GE(leftRight, samples * 98 / 100) << leftRight << " of " << samples;
    EXPECT_GE(upsideDown, samples * 98 / 100) << upsideDown << " of " << samples;
    // The two eggs of the logo differ, so a picture not mirrored would fail the first count.
    EXPECT_GT(unlikeItsMirror, samples / 10) << unlikeItsMirror << " of " << samples;
    SDL_FreeSurface(s);
}

// A nine-slice picture whose box edges fall between pixels: its nine pieces meet without a
// column or row of background showing between them.
TEST_F(SdlRendererTest, ASlicedPictureBetweenPixelsShowsNoSeams) {
    struct Box {
        float x, y, w, h;
    };
    const std::vector<Box> boxes = {{101, 101, 577, 301}, {703, 103, 579, 303}, {1305, 105, 581, 305},
                                    {101, 603, 583, 307}, {703, 605, 585, 309}, {1305, 607, 587, 311}};
    std::string panels;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        panels += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [)" + std::to_string(b.x) + ", " + std::to_string(b.y) + R"(], "sizeDelta": [)" +
                  std::to_string(b.w) + ", " + std::to_string(b.h) + R"(]},
            {"type": "Image", "sprite": "sprite:ui/panel"}]})";
    }
    t.scene("S", R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "main": true, "backgroundColor": "#20C040"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + panels + "]}]}");
    SDL_Surface* s = shoot();
    ASSERT_NE(s, nullptr) << IMG_GetError();
    const Rgb background{0x20, 0xC0, 0x40};
    for (const Box& b : boxes) {
        SCOPED_TRACE(std::to_string(b.x) + ", " + std::to_string(b.y));
        // Across the middle row and down the middle column, short of the rounded outline.
        int seams = 0;
        for (float x = b.x + 12; x < b.x + b.w - 12; x += 2) seams += near(at(s, x, b.y + b.h / 2), background, 40);
        for (float y = b.y + 12; y < b.y + b.h - 12; y += 2) seams += near(at(s, b.x + b.w / 2, y), background, 40);
        EXPECT_EQ(seams, 0);
    }
    SDL_FreeSurface(s);
}

// A clock drawn with a new text every frame keeps only its last half second of rendered strings;
// a text that stays the same keeps its one.
TEST_F(SdlRendererTest, AClockKeepsOnlyItsRecentStrings) {
    t.scene("S", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Clock", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [600, 100]},
            {"type": "Text", "text": "0", "fontSize": 60, "color": "#000000"}]},
          {"name": "Title", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 300], "sizeDelta": [600, 100]},
            {"type": "Text", "text": "スコア", "fontSize": 60, "color": "#000000"}]}]}]})");
    auto& clock = t.component<engine::Text>("Canvas/Clock");
    for (int frame = 1; frame <= 300; ++frame) {
        clock.setText(std::to_string(frame));
        t.frames(1);
    }
    // 30 to 60 frames of the clock (the sweep runs every half second), and the title.
    EXPECT_GE(texts->renderedStrings(), 20u);
    EXPECT_LE(texts->renderedStrings(), 62u);
}

}  // namespace
