#pragma once

namespace game {

// Makes the scene-flow components (scene transitions, black fade panel, egg transition,
// background pulse) known to content. Safe to call more than once.
void registerFrontend();

}  // namespace game
