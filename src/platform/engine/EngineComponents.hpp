#pragma once

namespace engine {

// Makes every engine component known to content (physics, UI, animation, audio).
void registerEngineComponents();

}  // namespace engine
