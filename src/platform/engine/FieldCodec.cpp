/*
 * Reads colours and object references, and writes references back as paths. A colour is set at
 * once, a reference only when the context runs its deferred work.
 */
#include "platform/engine/FieldCodec.hpp"

#include "platform/engine/World.hpp"

namespace engine {

void FieldCodec<Color>::read(const nlohmann::json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        const bool ok = s.size() == 7 || s.size() == 9;
        if (!ok || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        // Turns the two hex digits at an index into 0–1: "#FF8000" gives 1, 128/255 (about 0.502)
        // and 0, with alpha 1.
        auto byte = [&s](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    const auto n = detail::numbers(j, 3, 4, ctx);
    v = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

void FieldCodec<Handle>::read(const nlohmann::json& j, Handle& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    const std::string path = detail::stripPrefix(j, "@", ctx);
    // File, object and field are copied because the context has moved on by the time this runs. v
    // and ctx are held by reference, so both must still be alive and in place then.
    ctx.defer([&v, path, where = ctx.file, obj = ctx.object, fld = ctx.field, &ctx] {
        GameObject* o = ctx.findObject(path);
        if (!o) throw ContentError(where, obj, fld, "no object \"" + path + "\"");
        v = o->handle();
    });
}

nlohmann::json FieldCodec<Handle>::write(const Handle& v) {
    GameObject* o = v.get();
    return o ? nlohmann::json("@" + o->path()) : nlohmann::json();
}

}  // namespace engine
