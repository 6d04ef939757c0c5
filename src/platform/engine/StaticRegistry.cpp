/*
 * Finds registered values by name and writes, dumps or resets them through the callbacks their
 * entries hold.
 */
#include "platform/engine/StaticRegistry.hpp"

#include <stdexcept>

namespace engine {

// Built on the first call, so code that registers during static initialisation finds it ready.
StaticRegistry& StaticRegistry::instance() {
    static StaticRegistry registry;
    return registry;
}

// Adding a known name replaces its entry.
void StaticRegistry::add(const std::string& name, Entry entry) { entries_[name] = std::move(entry); }

void StaticRegistry::set(const std::string& name, const nlohmann::json& value) {
    auto it = entries_.find(name);
    if (it == entries_.end()) throw std::invalid_argument("unknown static \"" + name + "\"");
    try {
        // A JSON type error is turned into std::invalid_argument, the type an unknown name also
        // throws.
        it->second.write(value);
    } catch (const nlohmann::json::exception& e) {
        throw std::invalid_argument("static \"" + name + "\": " + e.what());
    }
}

nlohmann::json StaticRegistry::dump() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, entry] : entries_) out[name] = entry.read();
    return out;
}

void StaticRegistry::resetAll() {
    for (auto& [name, entry] : entries_) entry.reset();
}

}  // namespace engine
