/*
 * Selects the camera's normals view on enable and returns it to no debug view on disable, always
 * with white.
 */
#include "rendering/PPDepthNormals.hpp"

#include "rendering/CameraDebugView.hpp"

namespace game {

void PPDepthNormals::onEnable() { CameraDebugView::show(*this, engine::Camera::DebugView::Normals, {1, 1, 1, 1}); }
void PPDepthNormals::onDisable() { CameraDebugView::show(*this, engine::Camera::DebugView::None, {1, 1, 1, 1}); }

}  // namespace game
