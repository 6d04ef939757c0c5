#pragma once

namespace engine {

// Makes the audio components known to content ("CuePlayer").
void registerAudioComponents();

}  // namespace engine
