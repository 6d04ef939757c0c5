#pragma once

namespace game {

// Makes the music and sound-effect managers and the audio set-up marker known to content
// (components, their operations) and their statics to scenarios. Safe to call more than once.
void registerAudio();

}  // namespace game
