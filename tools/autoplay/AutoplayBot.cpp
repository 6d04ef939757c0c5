#include "AutoplayBot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Input.hpp"
#include "platform/engine/World.hpp"

namespace {

constexpr int kThumb = 1, kFinger = 2;
constexpr engine::Vec2 kJoystickBase{300, 540};  // on the left strip, where the joystick takes a thumb
constexpr float kKnobReach = 100;                  // the joystick's radius
// The heights the character can be taken to, and how far it goes in a frame while the stick is
// pushed (it moves at one speed however far the stick goes).
constexpr float kLowest = 112, kHighest = 852, kStep = 16;
constexpr float kHeightStep = 12;  // the heights weighed
constexpr int kHorizon = 72;       // frames looked ahead
constexpr int kSampleEvery = 2;
constexpr float kMargin = 24;  // room kept between the character and what would hit it
// Taps make shots only inside this area (the interface's top band and the joystick strip are out).
constexpr float kShotLeft = 400, kShotRight = 1910, kShotTop = 890, kShotBottom = 10;
constexpr float kShotSpeed = 30;  // pixels a frame
constexpr float kAhead = 40;      // only what lies ahead can be shot

}  // namespace

float AutoplayBot::danger(float height) const {
    const ScreenSight::Thing& me = sight_.player();
    float total = 0;
    for (const auto& t : sight_.things()) {
        if (!t.harmful) continue;
        for (int f = 1; f <= kHorizon; f += kSampleEvery) {
            const engine::Vec2 at = t.at + t.velocity * static_cast<float>(f);
            if (std::fabs(at.x - me.at.x) > t.half.x + me.half.x + kMargin) continue;
            const float reach = kStep * static_cast<float>(f);
            const float y = me.at.y + std::clamp(height - me.at.y, -reach, reach);
            if (std::fabs(at.y - y) < t.half.y + me.half.y + kMargin) total += static_cast<float>(kHorizon + 1 - f);
        }
    }
    return total;
}

float AutoplayBot::safestHeight() const {
    const ScreenSight::Thing& me = sight_.player();
    // Worth reaching: the nearest pickup ahead, else the middle, which leaves room both ways.
    float wanted = (kLowest + kHighest) / 2;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& t : sight_.things())
        if (t.pickup && t.at.x > me.at.x - me.half.x && t.at.x - me.at.x < nearest) nearest = t.at.x - me.at.x, wanted = t.at.y;
    float best = me.at.y, bestCost = std::numeric_limits<float>::max();
    for (float h = kLowest; h <= kHighest; h += kHeightStep) {
        const float cost = danger(h) * 1000 + std::fabs(h - wanted);
        if (cost < bestCost) bestCost = cost, best = h;
    }
    return best;
}

std::optional<engine::Vec2> AutoplayBot::aim() const {
    const ScreenSight::Thing& me = sight_.player();
    const ScreenSight::Thing* pressing = nullptr;
    float soonest = std::numeric_limits<float>::max();
    for (const auto& t : sight_.things()) {
        if (!t.shootable || t.at.x < me.at.x + kAhead || t.at.x > kShotRight || t.at.y > kShotTop) continue;
        // Frames until it reaches the character's column; what stands still or backs off comes last.
        const float closing = std::max(-t.velocity.x, 0.5f);
        const float frames = (t.at.x - me.at.x) / closing;
        if (frames < soonest) soonest = frames, pressing = &t;
    }
    if (!pressing) return std::nullopt;
    // Lead the target: where it will be when a shot flying from the character gets there.
    engine::Vec2 meet = pressing->at;
    for (int i = 0; i < 2; ++i) meet = pressing->at + pressing->velocity * ((meet - me.at).length() / kShotSpeed);
    // A shot flies on past the tap, so only the direction counts: pull the tap back inside the area.
    engine::Vec2 way = meet - me.at;
    if (meet.y > kShotTop && way.y > 0) way = way * ((kShotTop - me.at.y) / way.y);
    if (meet.y < kShotBottom && way.y < 0) way = way * ((kShotBottom - me.at.y) / way.y);
    engine::Vec2 tap = me.at + way;
    tap.x = std::clamp(tap.x, kShotLeft, kShotRight);
    return tap;
}

void AutoplayBot::steer(float knobOffsetY) {
    engine::Input& input = world_.input();
    if (!thumbDown_) {
        input.pointerDown(kThumb, kJoystickBase);
        thumbDown_ = true;
        return;
    }
    // The character moves at one speed; a push smaller than half a step would overshoot.
    const float push = std::fabs(knobOffsetY) < kStep / 2 ? 0 : std::copysign(kKnobReach, knobOffsetY);
    input.pointerMove(kThumb, {kJoystickBase.x, kJoystickBase.y + push});
}

void AutoplayBot::letGo() {
    if (thumbDown_) world_.input().pointerUp(kThumb, kJoystickBase);
    thumbDown_ = false;
}

void AutoplayBot::act() {
    ++frame_;
    if (!sight_.look()) return;
    steer(safestHeight() - sight_.player().at.y);
    if (frame_ % kTapEvery != 0) return;
    if (const auto tap = aim()) world_.input().tap(*tap, kFinger);
}
