/*
 * Finds component types by name, finds fields and operations within a type, and writes a
 * component's fields out as JSON. The registry owns each type through a unique_ptr, so a pointer
 * from find stays valid while types of other names are added.
 */
#include "platform/engine/ComponentRegistry.hpp"

namespace engine {

const FieldBinding* ComponentType::field(const std::string& n) const {
    // The first binding wins if a name was bound twice.
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const Operation* ComponentType::operation(const std::string& n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

const Operation* ComponentType::operation(const std::string& n, LoadContext& ctx) const {
    if (const Operation* own = operation(n)) return own;
    // contentOperation is optional, and calling an empty std::function would throw.
    return contentOperation ? contentOperation(n, ctx) : nullptr;
}

nlohmann::json ComponentType::dump(const Component& c) const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& f : fields) out[f.name] = f.write(c);
    return out;
}

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, t] : types_) out.push_back(n);
    return out;
}

}  // namespace engine
