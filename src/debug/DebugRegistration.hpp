#pragma once

namespace game {

// The development overlay's components; a player's build never calls this.
void registerDebugTools();

}  // namespace game
