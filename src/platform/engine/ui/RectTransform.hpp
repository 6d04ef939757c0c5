#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ui/Rect.hpp"

namespace engine {

// Where an interface element sits inside its parent's rectangle: anchors (fractions of the
// parent), the anchored position of the pivot relative to the anchors, the size beyond the
// anchors' span, and the pivot (fractions of its own rectangle). The root of a tree is its
// canvas, which covers the reference screen. The object's transform scale multiplies the element
// about its pivot (and everything under it); its position and rotation do not apply to elements.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The element's rectangle on the screen and the scale it is drawn with.
    struct Layout {
        Rect rect;
        Vec2 scale{1, 1};
    };
    // The layout of any object: a root canvas covers the screen, an object without a
    // RectTransform takes its parent's.
    static Layout layoutOf(const GameObject& object);

    Rect screenRect() const { return layoutOf(gameObject()).rect; }
    // Size in interface units, before scaling.
    Vec2 size() const;
    // Sets the size with the current anchors (the anchors' span stays, sizeDelta changes).
    void setSize(Vec2 size);
    // The pivot on the screen, and moving the element so that its pivot lands on a point.
    Vec2 screenPosition() const;
    void setScreenPosition(Vec2 screen);
};

}  // namespace engine
