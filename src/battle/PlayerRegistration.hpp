#pragma once

namespace game {

// Makes the character, its movers, its shots, the battle interface, the pop-up numbers and the
// effect lifetime known to content, with their fields and operations.
void registerPlayer();

}  // namespace game
