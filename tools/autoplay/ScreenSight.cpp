#include "ScreenSight.hpp"

#include <algorithm>
#include <string_view>

#include "platform/engine/Camera.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/ReferenceScreen.hpp"

namespace {

constexpr float kDefaultHalf = 20;  // something drawn without a sprite of its own
constexpr float kPlayerHalf = 56;   // the egg's body, without its halo and guide line
constexpr float kBodyShare = 0.8f;  // a picture's edges are air, not body

bool startsWith(std::string_view tag, std::string_view prefix) { return tag.substr(0, prefix.size()) == prefix; }

}  // namespace

std::optional<ScreenSight::Thing> ScreenSight::see(const engine::GameObject& object, const engine::Camera& camera) {
    const std::string_view tag = object.tag();
    Thing t;
    // Enemies, bosses, the DJ and their bullets hurt; of the gimmicks only the plain meteor and the
    // cactus do. What hurts and is not a bullet can be shot, and so can the meteors that hold an item.
    const bool bullet = startsWith(tag, "Ene_Bullet_");
    t.harmful = startsWith(tag, "Ene") || tag == "Gimmick_Normal" || tag == "Gimmick_CactusFlower";
    t.shootable = (t.harmful && !bullet) || tag == "Gimmick_ItemMeteor";
    t.pickup = startsWith(tag, "Item_");
    if (!t.harmful && !t.shootable && !t.pickup) return std::nullopt;

    t.at = camera.worldToScreen(object.transform().position());
    t.half = {kDefaultHalf, kDefaultHalf};
    // All its pictures together: a gimmick may show one and fold another away to nothing.
    std::vector<engine::SpriteRenderer*> sprites;
    object.collectInChildren(sprites);
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto* sprite : sprites)
        for (const engine::Vec2 corner : sprite->worldCorners()) {
            const engine::Vec2 s = camera.worldToScreen(corner);
            left = std::min(left, s.x), right = std::max(right, s.x);
            bottom = std::min(bottom, s.y), top = std::max(top, s.y);
        }
    if (!sprites.empty()) {
        t.at = {(left + right) / 2, (bottom + top) / 2};
        t.half = engine::Vec2{right - left, top - bottom} * (kBodyShare / 2);
    }
    using engine::ReferenceScreen;
    if (t.at.x + t.half.x < 0 || t.at.x - t.half.x > ReferenceScreen::kWidth || t.at.y + t.half.y < 0 ||
        t.at.y - t.half.y > ReferenceScreen::kHeight)
        return std::nullopt;
    return t;
}

bool ScreenSight::look() {
    const engine::GameObject* character = world_.find("Shooting_Player");
    const engine::Camera* camera = engine::Camera::findMain(world_);
    if (!character || !camera) return false;
    std::unordered_map<const engine::GameObject*, engine::Vec2> seen;
    things_.clear();
    for (const auto& o : world_.objects()) {
        if (!o->activeInHierarchy()) continue;
        auto thing = see(*o, *camera);
        if (!thing) continue;
        if (const auto last = lastSeen_.find(o.get()); last != lastSeen_.end()) thing->velocity = thing->at - last->second;
        seen[o.get()] = thing->at;
        things_.push_back(*thing);
    }
    lastSeen_ = std::move(seen);
    player_.at = camera->worldToScreen(character->transform().position());
    player_.half = {kPlayerHalf, kPlayerHalf};
    return true;
}
