#pragma once
#include "platform/engine/Component.hpp"

namespace game {

// An effect object that removes itself once it has played.
class DamageEffectSetting : public engine::Component {
public:
    float _PlaybackTime = 1;  // editor: seconds of game time the effect lives

    void start() override;

private:
    engine::Routine removeAfterPlayback();
};

}  // namespace game
