/*
 * Draws and times one test video. onCreate() builds the overlay with its two hidden buttons, and
 * update() advances the clock, the picture, the countdown and the choice of button. A press goes
 * through close(), which stores the result and destroys the object; onDestroy() then posts that
 * result to the world's queue. The videoOpen_ flag is shared with the service and cleared just
 * before the callback runs.
 */
#include "platform/services/TestAdVideo.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/TestAdService.hpp"

namespace services {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// A frame's float step must not miss a mark by a hair (as the routines' waits).
constexpr double kTolerance = 1e-6;

constexpr Color kBackdrop{0.03f, 0.03f, 0.05f, 0.94f};
constexpr Color kScreen{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kEggWhite{0.98f, 0.97f, 0.92f, 1.0f};
constexpr Color kYolk{1.0f, 0.78f, 0.12f, 1.0f};
constexpr Color kButton{0.32f, 0.33f, 0.38f, 1.0f};
constexpr Color kLabel{1.0f, 1.0f, 1.0f, 1.0f};
// Test-card colours; they shift one bar along every kBarShiftSeconds so the picture moves.
constexpr std::array<Color, 7> kBars{{{0.75f, 0.75f, 0.75f, 1},
                                      {0.75f, 0.75f, 0.0f, 1},
                                      {0.0f, 0.75f, 0.75f, 1},
                                      {0.0f, 0.75f, 0.0f, 1},
                                      {0.75f, 0.0f, 0.75f, 1},
                                      {0.75f, 0.0f, 0.0f, 1},
                                      {0.0f, 0.0f, 0.75f, 1}}};
constexpr double kBarShiftSeconds = 0.5;

// Reference-screen units.
constexpr Vec2 kVideoSize{1280, 720};
constexpr Vec2 kEggSize{160, 200};
constexpr Vec2 kYolkSize{76, 76};
constexpr Vec2 kEggSpeed{430, 290};  // per second
constexpr Vec2 kButtonSize{360, 120};
constexpr float kMargin = 48;

// Anchor and pivot are the same point, so position is the offset between matching corners or
// centres: anchor {1, 1} with {-48, -48} puts the top right corner 48 units inside the parent's.
engine::RectTransform& placeElement(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rt = object.add<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

GameObject& element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& object = parent.world().createObject(name, &parent);
    placeElement(object, anchor, position, size);
    return object;
}

// Anchors on opposite corners with a zero sizeDelta give the element its parent's size, whatever
// that is.
GameObject& stretched(GameObject& parent, const char* name) {
    GameObject& object = parent.world().createObject(name, &parent);
    auto& rt = object.add<engine::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    return object;
}

// Touches are ignored unless asked for, so the picture does not compete with the buttons for them.
engine::Image& image(GameObject& object, Color color, bool takesTouches = false) {
    auto& img = object.add<engine::Image>();
    img.color = color;
    img.raycastTarget = takesTouches;
    return img;
}

engine::Text& text(GameObject& object, const std::string& content, int fontSize, engine::TextAlignment alignment) {
    auto& t = object.add<engine::Text>();
    t.setText(content);
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = kLabel;
    // A label lies over its button and would otherwise take the touch meant for it.
    t.raycastTarget = false;
    return t;
}

std::string countdownText(int secondsLeft) { return "残り " + std::to_string(secondsLeft) + " 秒"; }

}  // namespace

TestAdVideo::TestAdVideo(std::shared_ptr<bool> videoOpen, AdService::ResultCallback onResult)
    : videoOpen_(std::move(videoOpen)), onResult_(std::move(onResult)), velocity_(kEggSpeed) {}

void TestAdVideo::onCreate() {
    gameObject().add<engine::Canvas>().sortOrder = TestAdService::kSortOrder;
    image(stretched(gameObject(), "Backdrop"), kBackdrop, true);  // nothing beneath gets a touch

    GameObject& video = element(gameObject(), "Video", {0.5f, 0.5f}, {0, 0}, kVideoSize);
    image(video, kScreen);
    // 1280 / 7 is about 182.9 units a bar, so the seven together fill the width.
    const Vec2 barSize{kVideoSize.x / kBars.size(), kVideoSize.y};
    for (std::size_t i = 0; i < kBars.size(); ++i) {
        GameObject& bar = element(video, "Bar" + std::to_string(i), {0, 0}, {barSize.x * i, 0}, barSize);
        bars_.push_back(&image(bar, kBars[i]));
    }
    // Anchored at the bottom left, so its position runs from {0, 0} to {1120, 520}, the range
    // moveEgg() clamps to. It starts in the middle, at {560, 260}.
    GameObject& egg = element(video, "Egg", {0, 0}, (kVideoSize - kEggSize) / 2, kEggSize);
    image(egg, kEggWhite);
    image(element(egg, "Yolk", {0.5f, 0.5f}, {0, -12}, kYolkSize), kYolk);
    egg_ = egg.get<engine::RectTransform>();

    GameObject& title = element(gameObject(), "Title", {0, 1}, {kMargin, -kMargin}, {600, 80});
    text(title, "テスト広告", 56, engine::TextAlignment::UpperLeft);
    GameObject& countdown = element(gameObject(), "Countdown", {1, 1}, {-kMargin, -kMargin}, {600, 80});
    countdown_ = &text(countdown, countdownText(static_cast<int>(std::ceil(TestAdService::kVideoSeconds))), 48,
                       engine::TextAlignment::UpperRight);

    // Both buttons sit in the same corner; update() shows at most one of them at a time.
    skip_ = &button("SkipButton", "スキップ", AdResult::Skipped);
    close_ = &button("CloseButton", "閉じる", AdResult::Finished);
    skip_->setActive(false);
    close_->setActive(false);
}

void TestAdVideo::update() {
    // Once the time is up the picture stands still and the close button stays until it is pressed;
    // once a result is chosen the overlay is on its way out.
    if (ended_ || result_) return;
    elapsed_ += world().time().unscaledDeltaTime();
    // With the tolerance, 4.9999995 seconds already count as 5.
    ended_ = elapsed_ + kTolerance >= TestAdService::kVideoSeconds;
    moveEgg(world().time().unscaledDeltaTime());
    shiftBars();
    const double left = std::max(0.0, TestAdService::kVideoSeconds - elapsed_);
    // Rounded up, so 4.2 seconds left read as 5 and 0 appears only at the end. The tolerance keeps
    // 3.0000001 from reading as 4.
    countdown_->setText(countdownText(static_cast<int>(std::ceil(left - kTolerance))));
    // Shown from 2 seconds until the end; the frame that ends the video swaps it for the close
    // button.
    skip_->setActive(!ended_ && elapsed_ + kTolerance >= TestAdService::kSkipAfterSeconds);
    close_->setActive(ended_);
}

// The one place that delivers the result, so a press and any other destruction take the same path.
// Without a press result_ is empty and the video counts as failed. The posted function captures
// the flag, result and callback but not this, because the component may be gone when it runs.
void TestAdVideo::onDestroy() {
    if (!onResult_) return;
    const AdResult result = result_.value_or(AdResult::Failed);
    world().post([videoOpen = videoOpen_, result, onResult = std::move(onResult_)] {
        *videoOpen = false;
        // The flag is already clear, so the callback can show another video straight away.
        onResult(result);
    });
    // A moved-from std::function has an unspecified state; emptying it makes a repeated
    // onDestroy() return early.
    onResult_ = nullptr;
}

// Each button carries its own result into close(), so the listener need not look at the clock:
// visibility alone decides which outcome can be chosen.
GameObject& TestAdVideo::button(const char* name, const char* label, AdResult result) {
    GameObject& object = element(gameObject(), name, {1, 0}, {-kMargin, kMargin}, kButtonSize);
    image(object, kButton, true);
    object.add<engine::Button>().addClickListener([this, result] { close(result); });
    text(stretched(object, "Label"), label, 44, engine::TextAlignment::MiddleCenter);
    return object;
}

void TestAdVideo::close(AdResult result) {
    if (result_) return;  // a second tap in the same frame
    result_ = result;
    // Delivery is left to onDestroy(), which reads the result_ stored above; it must be set before
    // this call.
    world().destroy(gameObject());
}

// Reverses the speed on an axis where the step crosses an edge and clamps the position to that
// edge. From x = 1115 at 430 per second, a step of 0.1 s reaches 1158: x becomes 1120 and the
// speed -430, so the next such step goes to 1077. Without the clamp a shorter next step could
// still lie outside and turn the egg round again.
void TestAdVideo::moveEgg(float dt) {
    Vec2 p = egg_->anchoredPosition + Vec2{velocity_.x * dt, velocity_.y * dt};
    const Vec2 limit = kVideoSize - kEggSize;
    if (p.x < 0 || p.x > limit.x) velocity_.x = -velocity_.x;
    if (p.y < 0 || p.y > limit.y) velocity_.y = -velocity_.y;
    egg_->anchoredPosition = {std::clamp(p.x, 0.0f, limit.x), std::clamp(p.y, 0.0f, limit.y)};
}

void TestAdVideo::shiftBars() {
    // The whole number of half seconds so far: at 1.2 seconds the shift is 2, so bar 0 takes
    // colour 2 and bar 6 wraps round to colour 1.
    const auto shift = static_cast<std::size_t>(elapsed_ / kBarShiftSeconds);
    for (std::size_t i = 0; i < bars_.size(); ++i) bars_[i]->color = kBars[(i + shift) % kBars.size()];
}

}  // namespace services
