/*
 * Ties one key name to the key-value store, so that text can be read, written or deleted without
 * repeating the key.
 */
#pragma once
#include <string>

#include "platform/engine/KeyValueStore.hpp"

namespace game {

// One string save key: absent reads as "".
class SaveString {
public:
    SaveString(engine::KeyValueStore& store, std::string key) : store_(store), key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    std::string get() const { return store_.getString(key_); }
    void set(const std::string& value) { store_.setString(key_, value); }
    void remove() { store_.deleteKey(key_); }

private:
    // Held by reference: the store must outlive this object.
    engine::KeyValueStore& store_;
    std::string key_;
};

}  // namespace game
