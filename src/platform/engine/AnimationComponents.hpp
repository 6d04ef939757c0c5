#pragma once

namespace engine {

// Makes the timeline player and the animator known to content, with their asset kinds
// "timeline" (content/timelines) and "animator" (content/animators).
void registerAnimationComponents();

}  // namespace engine
