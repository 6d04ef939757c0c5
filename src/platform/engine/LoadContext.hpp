#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/AssetRef.hpp"
#include "platform/engine/Call.hpp"
#include "platform/engine/ContentError.hpp"

namespace engine {

class GameObject;
class World;

// What a field reader may ask of the loader: where it is (for errors), how to resolve
// references, and how to run work once every object of the file exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;

    std::string file;
    std::string object;
    std::string field;

    [[noreturn]] void fail(const std::string& problem) const { throw ContentError(file, object, field, problem); }

    virtual World& world() = 0;
    // Runs fn after every object of the file has been made (object references resolve then).
    virtual void defer(std::function<void()> fn) = 0;
    // An object of the file being loaded ("Root/Child"), else of the world; nullptr if none.
    virtual GameObject* findObject(std::string_view path) = 0;
    // Parses {"target": "@Path", "call": "Type.Operation"}; fails for an unknown type or operation.
    virtual Call parseCall(const nlohmann::json& j) = 0;
    virtual bool templateExists(const std::string& name) = 0;
    virtual bool spriteExists(const std::string& name) = 0;
    virtual bool cueExists(const std::string& name) = 0;
    // A shared asset of a kind ("record", "timeline", "animator", ...), loaded once.
    virtual AssetRef asset(const std::string& kind, const std::string& name) = 0;
};

}  // namespace engine
