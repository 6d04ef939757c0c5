#pragma once

namespace game {

// Makes the shared content records loadable: the "record" asset kind (content/records/<name>.json)
// with the types StageReference and Score. Call once at start-up, before content is loaded.
void registerStateRecords();

}  // namespace game
