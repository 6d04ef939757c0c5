/*
 * In each lateUpdate, takes the edges of the hole from its position and size and stretches four
 * panels from them to the edges of the reference screen.
 */
#include "frontend/SpotlightLayout.hpp"

#include <algorithm>

#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/ReferenceScreen.hpp"

namespace game {
namespace {

// Places a panel by its corners on the reference screen (origin at the centre).
void place(engine::RectTransform* panel, float left, float bottom, float right, float top) {
    if (!panel) return;
    panel->anchorMin = panel->anchorMax = {0.5f, 0.5f};
    panel->pivot = {0.5f, 0.5f};
    panel->anchoredPosition = {(left + right) / 2, (bottom + top) / 2};
    // A hole edge beyond the screen edge would give a negative extent; the clamp collapses that
    // panel to nothing.
    panel->sizeDelta = {std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

}  // namespace

void SpotlightLayout::lateUpdate() {
    const engine::RectTransform* hole = _Hole.get();
    if (!hole) return;
    const float w = engine::ReferenceScreen::kWidth / 2, h = engine::ReferenceScreen::kHeight / 2;
    // Half the size either side of the position: x 100 and width 80 give l = 60 and r = 140.
    const float l = hole->anchoredPosition.x - hole->sizeDelta.x / 2, r = hole->anchoredPosition.x + hole->sizeDelta.x / 2;
    const float b = hole->anchoredPosition.y - hole->sizeDelta.y / 2, t = hole->anchoredPosition.y + hole->sizeDelta.y / 2;
    place(_Panels[0].get(), -w, t, w, h);
    place(_Panels[1].get(), -w, -h, w, b);
    // The side panels span only the hole's height, as the first two already cover the full width.
    place(_Panels[2].get(), -w, b, l, t);
    place(_Panels[3].get(), r, b, w, t);
}

}  // namespace game
