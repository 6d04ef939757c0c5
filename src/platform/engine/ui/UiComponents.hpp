#pragma once

namespace engine {

// Makes the interface, camera and sprite components known to content.
void registerUiComponents();

}  // namespace engine
