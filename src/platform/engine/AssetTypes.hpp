#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/LoadContext.hpp"

namespace engine {

// Kinds of shared assets that content names as "kind:name" (records, timelines, animation
// controllers). Each kind reads content/<folder>/<name>.json; the content library loads an asset
// once and hands the same instance to every consumer.
class AssetTypes {
public:
    using Loader = std::function<AssetRef(const nlohmann::json& file, LoadContext& ctx)>;
    struct Kind {
        std::string folder;
        Loader load;
    };

    static AssetTypes& instance();
    void add(const std::string& kind, std::string folder, Loader load) { kinds_[kind] = {std::move(folder), std::move(load)}; }
    const Kind* find(const std::string& kind) const {
        auto it = kinds_.find(kind);
        return it == kinds_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Kind> kinds_;
};

}  // namespace engine
