#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/KeyValueStore.hpp"

namespace game {

// One integer save key: absent reads as 0.
class SaveInt {
public:
    SaveInt(engine::KeyValueStore& store, std::string key) : store_(store), key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    std::int32_t get() const { return store_.getInt(key_); }
    void set(std::int32_t value) { store_.setInt(key_, value); }
    // Read, add and write back in one step. The sum stays within 32 bits (it stops at the
    // limit rather than wrapping round to a negative count). Returns the new value.
    std::int32_t add(std::int32_t delta);
    // The sum that `add` would store, for a total that must be known before it is written.
    static std::int32_t clampedSum(std::int32_t value, std::int32_t delta);
    void remove() { store_.deleteKey(key_); }

private:
    engine::KeyValueStore& store_;
    std::string key_;
};

}  // namespace game
