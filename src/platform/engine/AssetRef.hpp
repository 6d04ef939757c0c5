#pragma once
#include <memory>
#include <typeindex>

namespace engine {

// A loaded shared asset and the type it was loaded as, so that a field of another type refuses
// it with a clear error instead of reading one record as another.
struct AssetRef {
    std::shared_ptr<const void> data;
    std::type_index type = typeid(void);

    template <class T>
    static AssetRef of(std::shared_ptr<const T> asset) {
        return {std::move(asset), typeid(T)};
    }
    template <class T>
    std::shared_ptr<const T> as() const {
        return type == std::type_index(typeid(T)) ? std::static_pointer_cast<const T>(data) : nullptr;
    }
    explicit operator bool() const { return data != nullptr; }
};

}  // namespace engine
