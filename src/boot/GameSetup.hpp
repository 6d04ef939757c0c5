#pragma once

namespace game {

// Makes every component and asset kind of the engine and the game known to content. Safe to
// call more than once.
void registerEverything();

}  // namespace game
