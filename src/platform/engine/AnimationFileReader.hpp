#pragma once
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/LoadContext.hpp"

namespace engine {

// Reads the fields of a timeline or animator file, pointing the context at each field first so
// that an error names it ("tracks[2].calls[0].time"). A missing key reads as null, which every
// codec refuses by name.
class AnimationFileReader {
public:
    explicit AnimationFileReader(LoadContext& ctx) : ctx_(ctx) {}

    template <class T>
    T read(const nlohmann::json& node, const std::string& key, const std::string& at) {
        point(at, key);
        T value{};
        FieldCodec<T>::read(node.contains(key) ? node[key] : nlohmann::json(), value, ctx_);
        return value;
    }
    template <class T>
    T readOr(const nlohmann::json& node, const std::string& key, const std::string& at, T fallback) {
        return node.contains(key) ? read<T>(node, key, at) : fallback;
    }
    const nlohmann::json& array(const nlohmann::json& node, const std::string& key, const std::string& at) {
        point(at, key);
        if (!node.contains(key) || !node[key].is_array()) ctx_.fail("expected an array");
        return node[key];
    }
    // An object, with only the given keys when they are given, so that a misspelt key is an error
    // rather than ignored.
    void object(const nlohmann::json& node, const std::string& at, std::initializer_list<const char*> keys = {}) {
        ctx_.field = at;
        if (!node.is_object()) ctx_.fail("expected a JSON object");
        if (keys.size() == 0) return;
        for (const auto& [key, value] : node.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) fail(at.empty() ? key : at + "." + key, "unknown key");
        }
    }
    [[noreturn]] void fail(const std::string& at, const std::string& problem) {
        ctx_.field = at;
        ctx_.fail(problem);
    }
    static std::string item(const std::string& at, const char* key, std::size_t index) {
        return (at.empty() ? std::string(key) : at + "." + key) + "[" + std::to_string(index) + "]";
    }
    LoadContext& context() { return ctx_; }

private:
    void point(const std::string& at, const std::string& key) { ctx_.field = at.empty() ? key : at + "." + key; }

    LoadContext& ctx_;
};

}  // namespace engine
