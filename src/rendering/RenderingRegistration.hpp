#pragma once

namespace game {

// The camera-effect and interface helper components.
void registerRendering();

}  // namespace game
