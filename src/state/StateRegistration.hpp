#pragma once

namespace game {

// Makes the shared content records loadable: the "record" asset kind (content/records/<name>.json)
// with the types StageReference and Score; and the sortie record and the front-end flags known to
// scenarios. Call once at start-up, before content is loaded.
void registerState();

}  // namespace game
