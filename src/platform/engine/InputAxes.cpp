/*
 * Stores axis values by name, where only add() creates an entry. Writing to an unregistered name
 * changes nothing, and reading one gives 0.
 */
#include "platform/engine/InputAxes.hpp"

#include "platform/engine/Log.hpp"

namespace engine {

bool InputAxes::add(const std::string& name) {
    // A failed emplace leaves the existing axis and its current value untouched.
    if (!axes_.emplace(name, 0.0f).second) {
        Log::error("input axis \"" + name + "\" is already registered");
        return false;
    }
    return true;
}

void InputAxes::remove(const std::string& name) { axes_.erase(name); }

bool InputAxes::has(const std::string& name) const { return axes_.count(name) > 0; }

bool InputAxes::set(const std::string& name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) return false;
    it->second = value;
    return true;
}

float InputAxes::raw(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

}  // namespace engine
