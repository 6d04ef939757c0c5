/*
 * Copies the blur settings into the camera on enable and on each update, and resets them on
 * disable.
 */
#include "rendering/PPBlur.hpp"

#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

void PPBlur::publish() {
    if (engine::Camera* camera = gameObject().get<engine::Camera>())
        camera->effects.blur = {true, Iterations, DownResolution};
}

void PPBlur::onDisable() {
    // The empty braces put back the effect's default values.
    if (engine::Camera* camera = gameObject().get<engine::Camera>()) camera->effects.blur = {};
}

}  // namespace game
