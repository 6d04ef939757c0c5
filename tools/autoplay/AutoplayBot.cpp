#include "AutoplayBot.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/World.hpp"

namespace {

constexpr int kThumb = 1, kFinger = 2;
constexpr engine::Vec2 kJoystickBase{300, 540};  // on the left strip, where the joystick takes a thumb
constexpr float kKnobReach = 100;                  // the joystick's radius
constexpr float kRightOfPlayer = 40;               // only what lies ahead can be shot
constexpr float kDodgeRange = 260;                 // bullets this close (screen pixels) are dodged

const std::initializer_list<std::string_view> kTargets{"Ene0", "Ene1", "Ene2", "Ene3", "Gimmick_Item", "Gimmick_Normal"};
const std::initializer_list<std::string_view> kThreats{"Ene_Bullet_"};
const std::initializer_list<std::string_view> kPickups{"Item_"};

bool startsWithAny(std::string_view tag, std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [tag](std::string_view p) { return tag.substr(0, p.size()) == p; });
}

}  // namespace

std::optional<engine::Vec2> AutoplayBot::playerOnScreen() const {
    const engine::Camera* camera = engine::Camera::findMain(world_);
    const engine::GameObject* player = world_.find("Shooting_Player");
    if (!camera || !player) return std::nullopt;
    return camera->worldToScreen(player->transform().position());
}

std::optional<AutoplayBot::Seen> AutoplayBot::nearest(engine::Vec2 from, std::initializer_list<std::string_view> prefixes) const {
    const engine::Camera* camera = engine::Camera::findMain(world_);
    std::optional<Seen> best;
    for (const auto& o : world_.objects()) {
        if (!o->activeInHierarchy() || !startsWithAny(o->tag(), prefixes)) continue;
        const engine::Vec2 at = camera->worldToScreen(o->transform().position());
        if (at.x < from.x + kRightOfPlayer || at.x > 1920 || at.y < 0 || at.y > 1080) continue;  // behind or off screen
        const float d = std::hypot(at.x - from.x, at.y - from.y);
        if (!best || d < best->distance) best = Seen{at, d};
    }
    return best;
}

void AutoplayBot::steer(float knobOffsetY) {
    engine::Input& input = world_.input();
    if (!thumbDown_) {
        input.pointerDown(kThumb, kJoystickBase);
        thumbDown_ = true;
        return;
    }
    const float y = std::clamp(knobOffsetY, -kKnobReach, kKnobReach);
    input.pointerMove(kThumb, {kJoystickBase.x, kJoystickBase.y + y});
}

void AutoplayBot::act() {
    ++frame_;
    const auto player = playerOnScreen();
    if (!player || !engine::Camera::findMain(world_)) return;
    const auto target = nearest(*player, kTargets);
    const auto threat = nearest(*player, kThreats);
    const auto pickup = nearest(*player, kPickups);
    // Away from a bullet close ahead first, then to a pickup, then level with the next target.
    float wantY = player->y;
    if (threat && threat->distance < kDodgeRange) wantY = player->y + (threat->screen.y >= player->y ? -kKnobReach : kKnobReach);
    else if (pickup) wantY = pickup->screen.y;
    else if (target) wantY = target->screen.y;
    steer(wantY - player->y);
    if (target && frame_ % kTapEvery == 0) world_.input().tap(target->screen, kFinger);
}
