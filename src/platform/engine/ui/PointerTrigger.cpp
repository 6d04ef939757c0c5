#include "platform/engine/ui/PointerTrigger.hpp"

namespace engine {

void PointerTrigger::run(const std::vector<Call>& calls) {
    const auto copy = calls;  // a call may rewire this trigger
    for (const Call& c : copy) c.invoke(world());
}

}  // namespace engine
