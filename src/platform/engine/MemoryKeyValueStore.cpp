/*
 * Implements the key/value store on an in-memory container whose entries hold either an integer or
 * a string. Reading a key as the wrong type gives the same default as an absent key.
 */
#include "platform/engine/MemoryKeyValueStore.hpp"

namespace engine {

std::int32_t MemoryKeyValueStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    // get_if yields null when the entry holds a string, where std::get would throw.
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : 0;
}

std::string MemoryKeyValueStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

bool MemoryKeyValueStore::hasKey(const std::string& key) const { return values_.contains(key); }

void MemoryKeyValueStore::setInt(const std::string& key, std::int32_t value) { values_[key] = value; }

void MemoryKeyValueStore::setString(const std::string& key, const std::string& value) {
    // Replaces an integer under the same key, after which getInt reads 0.
    values_[key] = value;
}

void MemoryKeyValueStore::deleteKey(const std::string& key) { values_.erase(key); }

void MemoryKeyValueStore::deleteAll() { values_.clear(); }

std::vector<std::string> MemoryKeyValueStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    // Nothing is sorted here, so the order the interface promises has to come from iterating
    // values_.
    for (const auto& [key, value] : values_) out.push_back(key);
    return out;
}

}  // namespace engine
