#pragma once
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/LoadContext.hpp"

namespace game {

// Reads the fields of one record object. A required field must be there, an optional one may be
// left out and keeps the value it has; either must have its type where it is given. A field the
// record does not have is an error (a misspelt name would otherwise be lost silently). Errors
// name the field with its path in the file, e.g. "stages[2].rank_A".
class RecordFields {
public:
    RecordFields(const nlohmann::json& object, engine::LoadContext& ctx);

    template <class T>
    void read(const std::string& name, T& value) {
        known_.insert(name);
        at(name);
        if (!object_.contains(name)) ctx_.fail("missing field");
        engine::FieldCodec<T>::read(object_[name], value, ctx_);
        ctx_.field = base_;
    }
    // A field that may be left out: the value keeps what it held. True when it was there.
    template <class T>
    bool readOptional(const std::string& name, T& value) {
        if (!object_.contains(name)) {
            known_.insert(name);
            return false;
        }
        read(name, value);
        return true;
    }
    // Numbers that must not be negative (counts, points, times).
    template <class T>
    void readNonNegative(const std::string& name, T& value) {
        read(name, value);
        requireNonNegative(name, value);
    }
    template <class T>
    void readOptionalNonNegative(const std::string& name, T& value) {
        readOptional(name, value);
        requireNonNegative(name, value);
    }
    [[noreturn]] void fail(const std::string& name, const std::string& problem);
    // Call once every field has been read.
    void rejectOthers();

private:
    template <class T>
    void requireNonNegative(const std::string& name, const T& value) {
        if (value < 0) fail(name, "must not be negative, got " + std::to_string(value));
    }
    void at(const std::string& name) { ctx_.field = base_.empty() ? name : base_ + "." + name; }

    const nlohmann::json& object_;
    engine::LoadContext& ctx_;
    std::string base_;
    std::set<std::string> known_;
};

}  // namespace game
