#pragma once

namespace game {

// Makes the opponents' components known to content: the spawner, the common enemy behaviour,
// the movement patterns and the enemy bullets. Safe to call more than once.
void registerOpponents();

}  // namespace game
