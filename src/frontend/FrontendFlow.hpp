#pragma once

namespace game {

// Makes the scene-flow components (scene transitions, black fade panel, egg transition,
// background pulse) known to content and the front-end flags that cross scene loads known to
// scenarios. Safe to call more than once.
void registerFrontendFlow();

}  // namespace game
