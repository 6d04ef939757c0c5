#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/json/BoundedJson.hpp"

namespace engine {

// Process-wide values that cross scene loads (the sortie record, the front-end flags) register
// here under "Class._Field": a reader and a writer for scenarios and dumps, and a reset that
// restores the program-start value so that every test starts clean.
class StaticRegistry {
public:
    struct Entry {
        std::function<nlohmann::json()> read;
        std::function<void(const nlohmann::json&)> write;
        std::function<void()> reset;
    };

    static StaticRegistry& instance();

    void add(const std::string& name, Entry entry);
    template <class T>
    void bind(const std::string& name, T& value) {
        bind(name, value, T(value));
    }
    // The same with the program-start value given, so that binding again later (set-up run
    // once per scenario) cannot take a changed value for the start value.
    template <class T>
    void bind(const std::string& name, T& value, T initial) {
        add(name, {[&value] { return nlohmann::json(value); },
                   [&value](const nlohmann::json& j) {
                       // A number that does not fit would wrap into another value.
                       if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
                           if (!platform::BoundedJson::fits<T>(j))
                               throw std::invalid_argument("the value " + j.dump() + " does not fit");
                       value = j.get<T>();
                   },
                   [&value, initial] { value = initial; }});
    }
    bool has(const std::string& name) const { return entries_.count(name) > 0; }
    // Throws std::invalid_argument for an unknown name or a value of the wrong type.
    void set(const std::string& name, const nlohmann::json& value);
    nlohmann::json dump() const;
    void resetAll();

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
