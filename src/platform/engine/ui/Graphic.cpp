/*
 * Computes where an element is drawn and in which colour on each call, from its layout and its
 * groups' opacity.
 */
#include "platform/engine/ui/Graphic.hpp"

#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace engine {

Rect Graphic::screenRect() const { return RectTransform::layoutOf(gameObject()).rect; }

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
            color.a * tint_.a * CanvasGroup::alphaAt(gameObject())};
}

}  // namespace engine
