/*
 * Converts component fields to and from JSON, with the codec picked at compile time from the
 * field's C++ type; a type without a specialisation does not compile. A read checks the JSON's
 * type first, then range, length or name, and reports problems through the LoadContext, which
 * knows the file, object and field. Codecs for containers call the codec of their element, so they
 * nest. References to objects are finished later through ctx.defer, so the field being filled must
 * keep its address until then. Writes need no context and serve dumps.
 */
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Call.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/LoadContext.hpp"
#include "platform/engine/Math.hpp"
#include "platform/json/BoundedJson.hpp"

namespace engine {

// Content references that are plain names, checked against what the content holds.
struct TemplateRef {
    std::string name;
    // An empty name is what a null in content leaves behind, and it is written back as null.
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};
struct SpriteRef {
    std::string name;
    bool operator==(const SpriteRef&) const = default;
};
struct CueRef {
    std::string name;
    bool operator==(const CueRef&) const = default;
};

// Enums bind by name: specialise EnumNames<E> with `static constexpr std::array names` in E's
// order.
template <class E>
struct EnumNames;

// Shared assets bind from "kind:name": specialise AssetKind<T> with `static constexpr const char*
// kind` (e.g. "record", "timeline").
template <class T>
struct AssetKind;

// Reads a field value from JSON (failing through the context) and writes it back for dumps.
template <class T, class = void>
struct FieldCodec;

namespace detail {
inline std::string typeName(const nlohmann::json& j) { return j.type_name(); }
// "prefix:rest" → rest, failing when the prefix is missing.
inline std::string stripPrefix(const nlohmann::json& j, const std::string& prefix, LoadContext& ctx) {
    // The checks in these codecs count on ctx.fail not returning: the lines after it use the value
    // as if it had passed.
    if (!j.is_string()) ctx.fail("expected a string \"" + prefix + "…\", got " + typeName(j));
    const std::string s = j.get<std::string>();
    // rfind with position 0 only matches at the very start. "sprite:hero" with the prefix
    // "sprite:" gives "hero"; a string that is just the prefix gives an empty rest.
    if (s.rfind(prefix, 0) != 0) ctx.fail("expected \"" + prefix + "…\", got \"" + s + "\"");
    return s.substr(prefix.size());
}
// Checked against the field's own range, so a big number cannot wrap into a wrong one.
template <class T>
void checkRange(const nlohmann::json& j, LoadContext& ctx) {
    // For a std::uint8_t field, 300 is refused here, where a plain conversion would store 300 -
    // 256 = 44.
    if (!platform::BoundedJson::fits<T>(j)) ctx.fail("the number " + j.dump() + " is out of range");
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        // Numbers are not taken as booleans: 0 and 1 fail here.
        if (!j.is_boolean()) ctx.fail("expected a boolean, got " + detail::typeName(j));
        v = j.get<bool>();
    }
    static nlohmann::json write(const bool& v) { return v; }
};

// std::is_integral_v also holds for bool, which is left out because it has its own codec above.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const nlohmann::json& j, T& v, LoadContext& ctx) {
        // A number written with a fraction, even 3.0, is a float to the JSON library and is
        // refused rather than cut down to an integer.
        if (!j.is_number_integer()) ctx.fail("expected an integer, got " + detail::typeName(j));
        detail::checkRange<T>(j, ctx);
        v = j.get<T>();
    }
    static nlohmann::json write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(const nlohmann::json& j, T& v, LoadContext& ctx) {
        // Whole numbers pass too, so a float field may be given as 1 as well as 1.0.
        if (!j.is_number()) ctx.fail("expected a number, got " + detail::typeName(j));
        detail::checkRange<T>(j, ctx);
        v = j.get<T>();
    }
    static nlohmann::json write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.fail("expected a string, got " + detail::typeName(j));
        v = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

namespace detail {
// Returns between min and max floats, so callers may index the first min entries unchecked and
// must test the size for the rest. Equal limits of 2 read as "2 numbers" in the error, limits of 3
// and 4 as "3–4 numbers".
inline std::vector<float> numbers(const nlohmann::json& j, std::size_t min, std::size_t max, LoadContext& ctx) {
    if (!j.is_array() || j.size() < min || j.size() > max)
        ctx.fail("expected an array of " + std::to_string(min) + (min == max ? "" : "–" + std::to_string(max)) +
                 " numbers");
    std::vector<float> out;
    for (const auto& e : j) {
        if (!e.is_number()) ctx.fail("expected numbers in the array, got " + typeName(e));
        checkRange<float>(e, ctx);
        out.push_back(e.get<float>());
    }
    return out;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static void read(const nlohmann::json& j, Vec2& v, LoadContext& ctx) {
        const auto n = detail::numbers(j, 2, 2, ctx);
        v = {n[0], n[1]};
    }
    static nlohmann::json write(const Vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
    static void read(const nlohmann::json& j, Vec3& v, LoadContext& ctx) {
        const auto n = detail::numbers(j, 2, 3, ctx);
        // Two numbers are enough for a position: [4, 2] becomes (4, 2, 0). Writing gives three
        // numbers in either case.
        v = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
    }
    static nlohmann::json write(const Vec3& v) { return {v.x, v.y, v.z}; }
};

// Colours are [r, g, b] or [r, g, b, a] in 0–1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void read(const nlohmann::json& j, Color& v, LoadContext& ctx);
    static nlohmann::json write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
};

// The position of a name in EnumNames is the enumerator's value, so the enumerators must run from
// 0 without gaps in the same order as the names. With names "Left", "Right", the text "Right"
// matches at i = 1 and becomes the enumerator with value 1. The match is exact, including case.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const nlohmann::json& j, E& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.fail("expected one of the names of an enumeration, got " + detail::typeName(j));
        const auto s = j.get<std::string>();
        const auto& names = EnumNames<E>::names;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (s == names[i]) {
                v = static_cast<E>(i);
                return;
            }
        // Lists the accepted names in the error, so that a typo in content can be corrected from
        // the message alone.
        std::string all;
        for (const auto* n : names) all += std::string(all.empty() ? "" : ", ") + n;
        ctx.fail("unknown value \"" + s + "\" (expected " + all + ")");
    }
    // Indexes the table directly, so the value must be one that has a name.
    static nlohmann::json write(const E& v) { return EnumNames<E>::names[static_cast<std::size_t>(v)]; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected an array, got " + detail::typeName(j));
        v.clear();
        // Keeps the elements from moving while the vector grows. An element that is a Handle
        // leaves a deferred step holding a reference to it, and a reallocation would leave that
        // reference dangling. For the same reason the vector must not be resized before the
        // deferred steps have run.
        v.reserve(j.size());
        const std::string field = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Names the element in errors: the third entry of "points" is "points[2]", and nested
            // vectors add up to "points[2][0]".
            ctx.field = field + "[" + std::to_string(i) + "]";
            v.emplace_back();
            FieldCodec<T>::read(j[i], v.back(), ctx);
        }
        // Restored so that later errors, and an enclosing container's next element, start from the
        // plain field name.
        ctx.field = field;
    }
    static nlohmann::json write(const std::vector<T>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(FieldCodec<T>::write(e));
        return out;
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void read(const nlohmann::json& j, std::array<T, N>& v, LoadContext& ctx) {
        // The length must be exactly N; a shorter list is not filled up with defaults.
        if (!j.is_array() || j.size() != N) ctx.fail("expected an array of " + std::to_string(N));
        const std::string field = ctx.field;
        for (std::size_t i = 0; i < N; ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            // Elements are read in place, so references kept by deferred steps stay good as long
            // as the array itself stays put.
            FieldCodec<T>::read(j[i], v[i], ctx);
        }
        ctx.field = field;
    }
    static nlohmann::json write(const std::array<T, N>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(FieldCodec<T>::write(e));
        return out;
    }
};

// "@Path/To/Object": resolved once the whole file is loaded. null leaves the reference empty.
template <>
struct FieldCodec<Handle> {
    static void read(const nlohmann::json& j, Handle& v, LoadContext& ctx);
    static nlohmann::json write(const Handle& v);
};

// "@Path/To/Object" (its component of type T) or "@Path:TypeName".
template <class T>
struct FieldCodec<ComponentHandle<T>> {
    static void read(const nlohmann::json& j, ComponentHandle<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        std::string path = detail::stripPrefix(j, "@", ctx);
        // Drops the type name: "@Gate/Door:BoxCollider" looks up "Gate/Door". The component is
        // then chosen by T, the field's own type.
        if (auto colon = path.find(':'); colon != std::string::npos) path.resize(colon);
        // Waits because the target may come later in the file than the reference to it. The error
        // details are copied now, since ctx will describe another field by then, while v and ctx
        // must outlive the wait.
        ctx.defer([&v, path, where = ctx.file, obj = ctx.object, fld = ctx.field, &ctx] {
            GameObject* o = ctx.findObject(path);
            if (!o) throw ContentError(where, obj, fld, "no object \"" + path + "\"");
            T* c = o->get<T>();
            if (!c) throw ContentError(where, obj, fld, "object \"" + path + "\" has no such component");
            // Keeps the owner's handle together with the component pointer; write uses that owner
            // to get the path back.
            v = ComponentHandle<T>(o->handle(), c);
        });
    }
    static nlohmann::json write(const ComponentHandle<T>& v) {
        // Writes the path alone, without the ":TypeName" part, because T finds the component
        // again.
        return v ? nlohmann::json("@" + v.object().get()->path()) : nlohmann::json();
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static void read(const nlohmann::json& j, TemplateRef& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        v.name = detail::stripPrefix(j, "template:", ctx);
        // Checked at once, not deferred: this asks whether a template of that name exists and
        // needs no object from the file being loaded.
        if (!ctx.templateExists(v.name)) ctx.fail("no template \"" + v.name + "\"");
    }
    static nlohmann::json write(const TemplateRef& v) { return v.name.empty() ? nlohmann::json() : nlohmann::json("template:" + v.name); }
};

template <>
struct FieldCodec<SpriteRef> {
    static void read(const nlohmann::json& j, SpriteRef& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        v.name = detail::stripPrefix(j, "sprite:", ctx);
        if (!ctx.spriteExists(v.name)) ctx.fail("no sprite \"" + v.name + "\"");
    }
    static nlohmann::json write(const SpriteRef& v) { return v.name.empty() ? nlohmann::json() : nlohmann::json("sprite:" + v.name); }
};

template <>
struct FieldCodec<CueRef> {
    static void read(const nlohmann::json& j, CueRef& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        v.name = detail::stripPrefix(j, "cue:", ctx);
        if (!ctx.cueExists(v.name)) ctx.fail("no cue \"" + v.name + "\"");
    }
    static nlohmann::json write(const CueRef& v) { return v.name.empty() ? nlohmann::json() : nlohmann::json("cue:" + v.name); }
};

template <>
struct FieldCodec<Call> {
    // Parsing and its errors are left to the context, which knows the content being loaded.
    static void read(const nlohmann::json& j, Call& v, LoadContext& ctx) { v = ctx.parseCall(j); }
    static nlohmann::json write(const Call& v) { return v.describe(); }
};

// Shared assets: "record:StageReference", "timeline:stages/stage1", ...
template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
    static void read(const nlohmann::json& j, std::shared_ptr<const T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // The field's type fixes the kind, so a field of records refuses "timeline:intro" at the
        // prefix, before any lookup.
        const std::string kind = AssetKind<T>::kind;
        const std::string name = detail::stripPrefix(j, kind + ":", ctx);
        const AssetRef found = ctx.asset(kind, name);
        if (!found) ctx.fail("no " + kind + " \"" + name + "\"");
        v = found.as<T>();
        // The lookup goes by kind and name and returns an untyped reference; as<T> comes back
        // empty when the asset holds another type, which gets its own message.
        if (!v) ctx.fail(kind + " \"" + name + "\" is not of the type this field takes");
    }
    // Writes the kind without the asset's name, for example "record", or null when the field is
    // empty.
    static nlohmann::json write(const std::shared_ptr<const T>& v) { return v ? nlohmann::json(std::string(AssetKind<T>::kind)) : nlohmann::json(); }
};

}  // namespace engine
