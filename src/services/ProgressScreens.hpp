#pragma once

namespace game {

// Makes the screens after and around a sortie known to content: result, share, rankings, shop.
void registerProgressScreens();

}  // namespace game
