#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The device key/value store: 32-bit integers and strings under string keys. Absent keys read
// as 0 or "". Every write is durable when the call returns (where the store has a disk).
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::int32_t getInt(const std::string& key) const = 0;
    virtual std::string getString(const std::string& key) const = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void setInt(const std::string& key, std::int32_t value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;
    // Every key, sorted (dumps and the debug menu).
    virtual std::vector<std::string> keys() const = 0;
};

}  // namespace engine
