#include "platform/engine/Tween.hpp"

namespace engine {

void TweenManager::advance(const Time&) {}

}  // namespace engine
