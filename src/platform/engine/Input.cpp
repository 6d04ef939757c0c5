#include "platform/engine/Input.hpp"

namespace engine {

void Input::publish(World&) {
    touches_ = queued_;
    queued_.clear();
}

}  // namespace engine
