/*
 * Selects the camera's overdraw view in OverDrawColor on enable and returns it to no debug view on
 * disable.
 */
#include "rendering/ReplacementOverDraw.hpp"

#include "rendering/CameraDebugView.hpp"

namespace game {

void ReplacementOverDraw::onEnable() { CameraDebugView::show(*this, engine::Camera::DebugView::Overdraw, OverDrawColor); }
void ReplacementOverDraw::onDisable() { CameraDebugView::show(*this, engine::Camera::DebugView::None, OverDrawColor); }

}  // namespace game
