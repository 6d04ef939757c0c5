/*
 * Works out where a sprite's corners lie in the world and in which order the visible sprites are
 * drawn.
 */
#include "platform/engine/SpriteRenderer.hpp"

#include <algorithm>

#include "platform/engine/World.hpp"

namespace engine {

std::array<Vec2, 4> SpriteRenderer::worldCorners() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const Vec2 s{size.x * scale.x, size.y * scale.y};
    // The corners are laid out around the pivot before turning, so the pivot stays on the object's
    // position. With a scaled size of 2 by 1 and a pivot of (0.5, 0.5), min is (-1, -0.5).
    const Vec2 min{-pivot.x * s.x, -pivot.y * s.y};
    const float rad = t.rotation() * kDegToRad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 origin = t.position().xy();
    auto place = [&](Vec2 p) { return origin + Vec2{p.x * cs - p.y * sn, p.x * sn + p.y * cs}; };
    return {place(min), place({min.x + s.x, min.y}), place(min + s), place({min.x, min.y + s.y})};
}

std::vector<const SpriteRenderer*> SpriteRenderer::drawOrder(const World& world) {
    std::vector<const SpriteRenderer*> out;
    for (const auto& o : world.objects()) {
        if (!o->awake() || !o->activeInHierarchy() || o->destroyPending()) continue;
        for (const auto& c : o->components())
            if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get()); r && r->enabled()) out.push_back(r);
    }
    // The sort must be stable: overlapping sprites that tie on layer and order could otherwise
    // swap places between frames.
    std::stable_sort(out.begin(), out.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return a->sortingLayer != b->sortingLayer ? a->sortingLayer < b->sortingLayer : a->sortingOrder < b->sortingOrder;
    });
    return out;
}

}  // namespace engine
