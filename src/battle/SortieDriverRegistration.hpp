#pragma once

namespace game {

// Makes the sortie driver, the wave manager and the stage table known to content. Needs the
// "record" asset kind (registerState). Safe to call more than once.
void registerSortieDriver();

}  // namespace game
