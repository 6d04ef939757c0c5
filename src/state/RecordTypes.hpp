#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/LoadContext.hpp"

namespace game {

// The record types that content files under records/ may hold. A record file names its type,
// {"type": "Score", …}, and the rest of the object is that record's fields. Every type is read
// through its engine::FieldCodec, so a bad file fails naming the file, the record and the field.
class RecordTypes {
public:
    using Parser = std::function<engine::AssetRef(const nlohmann::json& fields, engine::LoadContext& ctx)>;

    static RecordTypes& instance();

    template <class T>
    void add(const std::string& typeName) {
        parsers_[typeName] = [](const nlohmann::json& fields, engine::LoadContext& ctx) {
            auto record = std::make_shared<T>();
            engine::FieldCodec<T>::read(fields, *record, ctx);
            return engine::AssetRef::of<T>(std::move(record));
        };
    }
    bool has(const std::string& typeName) const { return parsers_.count(typeName) > 0; }
    // The loader of the "record" asset kind.
    engine::AssetRef load(const nlohmann::json& file, engine::LoadContext& ctx) const;

private:
    std::map<std::string, Parser> parsers_;
};

}  // namespace game
