#pragma once
#include <functional>

namespace services {

// Hands work to the main thread for a later frame. Services deliver their callbacks through it
// so that a callback never runs inside the call that asked for it; the game passes
// [&world](auto fn) { world.post(std::move(fn)); }.
using Dispatcher = std::function<void(std::function<void()>)>;

}  // namespace services
