#pragma once

namespace game {

// Makes the special-item button and the cut-in effect known to content. Safe to call more than
// once.
void registerSpecialItems();

}  // namespace game
