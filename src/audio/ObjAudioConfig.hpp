#pragma once
#include "platform/engine/Component.hpp"

namespace game {

// Marks the object that carries the audio set-up of a scene (tag "AudioManager"). The first one
// of a run stays across scene loads; a later scene's copy, finding it there, removes itself.
class ObjAudioConfig : public engine::Component {
public:
    static constexpr const char* kTag = "AudioManager";

    void onCreate() override;
};

}  // namespace game
