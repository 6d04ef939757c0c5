#pragma once
#include <map>
#include <variant>

#include "platform/engine/KeyValueStore.hpp"

namespace engine {

// The store without a disk, for tests and headless runs. Same rules as the file store: a key
// holds one type, writing the other type replaces it, a read of the other type gives 0 or "".
class MemoryKeyValueStore : public KeyValueStore {
public:
    std::int32_t getInt(const std::string& key) const override;
    std::string getString(const std::string& key) const override;
    bool hasKey(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    std::vector<std::string> keys() const override;

private:
    std::map<std::string, std::variant<std::int32_t, std::string>> values_;
};

}  // namespace engine
