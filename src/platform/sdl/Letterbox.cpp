/*
 * Derives one scale and two offsets from the window size, which the conversions in both directions
 * share.
 */
#include "platform/sdl/Letterbox.hpp"

#include <algorithm>

#include "platform/engine/ui/ReferenceScreen.hpp"

namespace engine {

Letterbox::Letterbox(int windowWidth, int windowHeight) {
    // At least one pixel a side keeps scale_ above zero, as toReference divides by it.
    const float w = static_cast<float>(std::max(windowWidth, 1)), h = static_cast<float>(std::max(windowHeight, 1));
    // The tighter side decides: a 1920 × 1200 window gives scale 1 and bars of 60 pixels above and
    // below.
    scale_ = std::min(w / ReferenceScreen::kWidth, h / ReferenceScreen::kHeight);
    offsetX_ = (w - ReferenceScreen::kWidth * scale_) / 2;
    offsetY_ = (h - ReferenceScreen::kHeight * scale_) / 2;
}

Vec2 Letterbox::toReference(float windowX, float windowY) const {
    return {(windowX - offsetX_) / scale_, ReferenceScreen::kHeight - (windowY - offsetY_) / scale_};
}

Vec2 Letterbox::toWindow(Vec2 reference) const {
    return {offsetX_ + reference.x * scale_, offsetY_ + (ReferenceScreen::kHeight - reference.y) * scale_};
}

Letterbox::WindowRect Letterbox::toWindow(const Rect& reference) const {
    // y flips between the two spaces, so the window's top edge comes from max.y.
    const Vec2 topLeft = toWindow(Vec2{reference.min.x, reference.max.y});
    return {topLeft.x, topLeft.y, reference.width() * scale_, reference.height() * scale_};
}

}  // namespace engine
