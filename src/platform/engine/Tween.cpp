/*
 * Forwards settings from a tween handle to the manager's entry with the same id. The options are
 * looked up anew on each call and no pointer to them is kept, so an empty handle or one whose
 * tween has ended changes nothing and can still be chained.
 */
#include "platform/engine/Tween.hpp"

#include <algorithm>

namespace engine {

Tween& Tween::ease(Ease value) {
    if (auto* o = manager_ ? manager_->options(id_) : nullptr) o->ease = value;
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (auto* o = manager_ ? manager_->options(id_) : nullptr) {
        // 0 becomes one pass, and -5 becomes -1.
        o->loops = count < 0 ? -1 : std::max(1, count);
        o->loopType = type;
    }
    return *this;
}

Tween& Tween::unscaled(bool on) {
    if (auto* o = manager_ ? manager_->options(id_) : nullptr) o->unscaled = on;
    return *this;
}

Tween& Tween::delay(float seconds) {
    if (auto* o = manager_ ? manager_->options(id_) : nullptr) o->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto* o = manager_ ? manager_->options(id_) : nullptr) o->onComplete = std::move(fn);
    return *this;
}

void Tween::kill() {
    if (manager_) manager_->kill(id_);
}

bool Tween::active() const { return manager_ && manager_->options(id_) != nullptr; }

}  // namespace engine
