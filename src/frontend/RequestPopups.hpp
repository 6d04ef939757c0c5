#pragma once
#include "platform/engine/Handle.hpp"

namespace game {

// The three layers a screen shows around a backend request: the loading overlay that blocks
// input while the request is out, the dim layer under popups and the communication-failure
// popup. Each may be missing (a screen written in a test); the steps then skip it.
struct RequestPopups {
    engine::Handle loading;
    engine::Handle dim;
    engine::Handle failure;

    // A request goes out: the overlay on, an earlier failure closed.
    void waiting() const;
    // The answer came: the overlay off.
    void answered() const;
    // The request failed: the overlay off, the failure popup over the dim layer.
    void failed() const;
    // The failure popup closed by the player.
    void closeFailure() const;

    static void show(const engine::Handle& object, bool on);
};

}  // namespace game
