/*
 * Selects the camera's depth view in DepthColor on enable and returns it to no debug view on
 * disable.
 */
#include "rendering/ReplacementDepth.hpp"

#include "rendering/CameraDebugView.hpp"

namespace game {

void ReplacementDepth::onEnable() { CameraDebugView::show(*this, engine::Camera::DebugView::Depth, DepthColor); }
void ReplacementDepth::onDisable() { CameraDebugView::show(*this, engine::Camera::DebugView::None, DepthColor); }

}  // namespace game
