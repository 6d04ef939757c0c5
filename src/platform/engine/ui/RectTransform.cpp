/*
 * Turns anchors, pivot, size and scale into a screen rectangle by recursing up the parents to a
 * root canvas, or to the reference screen when no parent is left. Each level works in the parent's
 * unscaled units and then applies the parent's scale. setSize and setScreenPosition invert the
 * sums of layoutOf, so the formulas must change together.
 */
#include "platform/engine/ui/RectTransform.hpp"

#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/ReferenceScreen.hpp"

namespace engine {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) { return {lerp(a.x, b.x, t.x), lerp(a.y, b.y, t.y)}; }

// The parent's rectangle in its own unscaled units, origin at its bottom-left corner.
Vec2 localSize(const RectTransform::Layout& parent) {
    // An axis scaled to 0 gives size 0 instead of a division by zero.
    return {parent.scale.x != 0 ? parent.rect.width() / parent.scale.x : 0,
            parent.scale.y != 0 ? parent.rect.height() / parent.scale.y : 0};
}

RectTransform::Layout parentLayout(const GameObject& object) {
    return object.parent() ? RectTransform::layoutOf(*object.parent()) : RectTransform::Layout{ReferenceScreen::rect()};
}

}  // namespace

RectTransform::Layout RectTransform::layoutOf(const GameObject& object) {
    if (Canvas::isRoot(object)) return {ReferenceScreen::rect()};
    const Layout parent = parentLayout(object);
    const auto* rt = object.get<RectTransform>();
    if (!rt) return parent;
    const Vec2 parentSize = localSize(parent);
    // With equal anchors the size is just sizeDelta; anchors 0 and 1 with a sizeDelta of -20 in a
    // parent 400 wide give 380.
    const Vec2 size = mul(rt->anchorMax - rt->anchorMin, parentSize) + rt->sizeDelta;
    const Vec2 anchorPoint = mul(lerp2(rt->anchorMin, rt->anchorMax, rt->pivot), parentSize);
    const Vec2 pivotOnScreen = parent.rect.min + mul(anchorPoint + rt->anchoredPosition, parent.scale);
    const Vec3 own = object.transform().localScale();
    const Vec2 scale = mul(parent.scale, {own.x, own.y});
    // Scaling about the pivot: with the pivot at x = 960, width 100, pivot 0.5 and scale 2, min is
    // 960 - 50 * 2 = 860 and max is 860 + 200 = 1060.
    const Vec2 min = pivotOnScreen - mul(mul(size, rt->pivot), scale);
    return {{min, min + mul(size, scale)}, scale};
}

Vec2 RectTransform::size() const {
    return mul(anchorMax - anchorMin, localSize(parentLayout(gameObject()))) + sizeDelta;
}

void RectTransform::setSize(Vec2 s) {
    // Solves the sum in size() for sizeDelta.
    sizeDelta = s - mul(anchorMax - anchorMin, localSize(parentLayout(gameObject())));
}

Vec2 RectTransform::screenPosition() const {
    const Layout l = layoutOf(gameObject());
    return l.rect.min + mul(l.rect.size(), pivot);
}

void RectTransform::setScreenPosition(Vec2 screen) {
    const Layout parent = parentLayout(gameObject());
    if (parent.scale.x == 0 || parent.scale.y == 0) return;  // a collapsed parent has no points to land on
    const Vec2 anchorPoint = mul(lerp2(anchorMin, anchorMax, pivot), localSize(parent));
    const Vec2 local = screen - parent.rect.min;
    // Solves pivotOnScreen in layoutOf for anchoredPosition, which is why the divisions need a
    // non-zero scale.
    anchoredPosition = Vec2{local.x / parent.scale.x, local.y / parent.scale.y} - anchorPoint;
}

}  // namespace engine
