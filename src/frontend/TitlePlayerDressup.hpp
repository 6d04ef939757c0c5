#pragma once
#include "platform/engine/Component.hpp"

namespace game {

// The title's character in the costume the player wears: the animator on this object gets the
// costume number and restarts its waiting loop.
class TitlePlayerDressup : public engine::Component {
public:
    void start() override { OnchangeTitlePlayer(); }
    void OnchangeTitlePlayer();

    static void registerType();
};

}  // namespace game
