/*
 * Finds a material's value by name without building a temporary string.
 */
#include "platform/engine/Material.hpp"

namespace engine {

const Vec4* Material::vector(std::string_view name) const {
    const auto it = vectors_.find(name);
    return it == vectors_.end() ? nullptr : &it->second;
}

}  // namespace engine
