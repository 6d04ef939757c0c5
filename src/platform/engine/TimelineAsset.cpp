/*
 * Turns a timeline's JSON into timed calls, spawns, activation spans and position keys, and works
 * out a track's state at a given time. load() reads the length first, because calls and spawns are
 * checked against it, then passes each track to the reader for its type, which appends to the one
 * shared asset. A spawn is stored both as a call to play and as a plain record of what is placed
 * where. Since tracks arrive in file order, calls and spawns are put in time order only after the
 * last track. Wrong content goes to in.fail, and the code after it relies on that call not
 * returning.
 */
#include "platform/engine/TimelineAsset.hpp"

#include <algorithm>
#include <set>

#include "platform/engine/AnimationFileReader.hpp"

namespace engine {
namespace {

void readCalls(const nlohmann::json& track, const std::string& at, double length, AnimationFileReader& in,
               TimelineAsset& out) {
    in.object(track, at, {"type", "calls"});
    const auto& calls = in.array(track, "calls", at);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string here = AnimationFileReader::item(at, "calls", i);
        in.object(calls[i], here, {"time", "target", "call"});
        const auto time = in.read<double>(calls[i], "time", here);
        // Both ends count as inside, so a call at 0 or exactly at the length is accepted.
        if (time < 0 || time > length) in.fail(here + ".time", "a call must lie within the timeline (0 to its length)");
        // Set before parsing so that an error raised in parseCall can name this entry.
        in.context().field = here;
        out.calls.push_back({time, in.context().parseCall(calls[i])});
    }
}

// "@Path:Type": the object path and the placing component type.
std::pair<std::string, const ComponentType*> readSpawner(const nlohmann::json& track, const std::string& at,
                                                         AnimationFileReader& in) {
    const auto target = in.read<std::string>(track, "target", at);
    const auto colon = target.find(':');
    if (target.empty() || target[0] != '@' || colon == std::string::npos)
        in.fail(at + ".target", "a spawns track targets \"@Object:Component\", got \"" + target + "\"");
    const ComponentType* type = ComponentRegistry::instance().find(target.substr(colon + 1));
    if (!type || !type->placing) in.fail(at + ".target", "\"" + target.substr(colon + 1) + "\" places nothing");
    // In "@Root/Spawner:Type" the colon is at index 13, so the path is the 12 characters after the
    // "@". The first colon splits the text, so an object path cannot contain one.
    return {target.substr(1, colon - 1), type};
}

// "at": one position, or a list of them that the repeats take in turn.
std::vector<Vec3> readPlaces(const nlohmann::json& spawn, const std::string& at, AnimationFileReader& in) {
    // The fallback is a temporary, so the expression yields a copy in either case, and the
    // reference keeps that copy alive until the function returns.
    const auto& places = spawn.contains("at") ? spawn["at"] : nlohmann::json();
    // The first element decides the form: [5.4, 0.8] starts with a number and is one position,
    // while [[5.4, 1.2], [5.4, -1.2]] starts with an array and is a list. A missing or empty value
    // also takes the single-position path, where in.read judges it.
    if (!places.is_array() || places.empty() || !places[0].is_array()) return {in.read<Vec3>(spawn, "at", at)};
    std::vector<Vec3> out;
    for (std::size_t i = 0; i < places.size(); ++i) {
        in.context().field = AnimationFileReader::item(at, "at", i);
        FieldCodec<Vec3>::read(places[i], out.emplace_back(), in.context());
    }
    return out;
}

void readSpawns(const nlohmann::json& track, const std::string& at, double length, AnimationFileReader& in,
                TimelineAsset& out) {
    in.object(track, at, {"type", "target", "spawns"});
    const auto [object, type] = readSpawner(track, at, in);
    const auto& spawns = in.array(track, "spawns", at);
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        const std::string here = AnimationFileReader::item(at, "spawns", i);
        in.object(spawns[i], here, {"time", "spawn", "at", "repeat", "every"});
        const auto first = in.read<double>(spawns[i], "time", here);
        const auto what = in.read<std::string>(spawns[i], "spawn", here);
        const auto where = readPlaces(spawns[i], here, in);
        // Without "repeat" the count is the number of positions, so each is used once.
        const auto repeat = in.readOr<int>(spawns[i], "repeat", here, static_cast<int>(where.size()));
        const auto every = in.readOr<double>(spawns[i], "every", here, 0.0);
        if (repeat < 1 || repeat > 1000) in.fail(here + ".repeat", "a spawn repeats 1 to 1000 times");
        // A list of positions alone may be placed at once (a formation); repeats need time between.
        if (every < 0 || (spawns[i].contains("repeat") && repeat > 1 && every == 0))
            in.fail(here + ".every", "repeats need a positive interval in seconds");
        // The interval is not negative, so checking the last spawn covers them all. A start of 3
        // with 4 repeats every 0.45 ends at 3 + 0.45 * 3 = 4.35.
        if (first < 0 || first + every * (repeat - 1) > length)
            in.fail(here + ".time", "every spawn must lie within the timeline (0 to its length)");
        in.context().field = here + ".spawn";
        std::vector<const Operation*> placings;
        // There is one operation per position, shared by the repeats that use it. The calls keep
        // pointers to these operations, which stay valid because appending to a deque does not
        // move its elements; a vector could move them as it grows.
        for (const Vec3& at : where) placings.push_back(&out.placings.emplace_back(type->placing(what, at, in.context())));
        for (int n = 0; n < repeat; ++n) {
            Call c;
            c.target = object;
            c.type = type;
            // Five repeats over two positions use 0, 1, 0, 1, 0.
            const std::size_t place = static_cast<std::size_t>(n) % placings.size();
            c.operation = placings[place];
            // The time is multiplied out from the first spawn, as in the range check above, so
            // rounding errors do not add up from one repeat to the next.
            out.calls.push_back({first + every * n, std::move(c)});
            out.spawns.push_back({first + every * n, object, what, where[place]});
        }
    }
}

void readActivation(const nlohmann::json& track, const std::string& at, AnimationFileReader& in, TimelineAsset& out) {
    in.object(track, at, {"type", "object", "spans"});
    TimelineAsset::ActivationTrack a;
    a.object = in.read<std::string>(track, "object", at);
    const auto& spans = in.array(track, "spans", at);
    // Spans may overlap or come in any order, since activeAt() looks through them all. They are
    // not checked against the timeline's length.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const std::string here = AnimationFileReader::item(at, "spans", i);
        if (!spans[i].is_array() || spans[i].size() != 2 || !spans[i][0].is_number() || !spans[i][1].is_number())
            in.fail(here, "a span is [start, end] in seconds");
        const double start = spans[i][0].get<double>(), end = spans[i][1].get<double>();
        if (start < 0 || end <= start) in.fail(here, "a span needs 0 <= start < end");
        a.spans.emplace_back(start, end);
    }
    out.activations.push_back(std::move(a));
}

void readTransform(const nlohmann::json& track, const std::string& at, AnimationFileReader& in, TimelineAsset& out) {
    in.object(track, at, {"type", "object", "keys"});
    TimelineAsset::TransformTrack t;
    t.object = in.read<std::string>(track, "object", at);
    const auto& keys = in.array(track, "keys", at);
    // startsBy() and positionAt() read the first key without checking that there is one.
    if (keys.empty()) in.fail(at + ".keys", "a transform track needs at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string here = AnimationFileReader::item(at, "keys", i);
        in.object(keys[i], here, {"time", "position"});
        const auto time = in.read<double>(keys[i], "time", here);
        // Equal times are allowed and make the object jump: from that time on, the later key's
        // position counts.
        if (!t.keys.empty() && time < t.keys.back().time) in.fail(here + ".time", "keys must be in time order");
        t.keys.push_back({time, in.read<Vec3>(keys[i], "position", here)});
    }
    out.transforms.push_back(std::move(t));
}

}  // namespace

bool TimelineAsset::ActivationTrack::activeAt(double t) const {
    // With spans [0, 5] and [8, 9.5] the object is active at 0 and 8 but not at 5 or 9.5. Spans
    // that meet at a time leave no gap.
    return std::any_of(spans.begin(), spans.end(), [t](const auto& s) { return s.first <= t && t < s.second; });
}

Vec3 TimelineAsset::TransformTrack::positionAt(double t) const {
    // Finds the first key strictly later than t, which requires the keys to be in time order.
    // Between two keys this gives a.time <= t < b.time, so the division below cannot be by zero
    // even where keys share a time. With x at 0 at time 0 and at -5 at time 10, t = 4 gives a
    // fraction of 0.4 and x = -2.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](double v, const PositionKey& k) { return v < k.time; });
    if (next == keys.begin()) return keys.front().position;
    if (next == keys.end()) return keys.back().position;
    const PositionKey& a = *(next - 1);
    const PositionKey& b = *next;
    return lerp(a.position, b.position, static_cast<float>((t - a.time) / (b.time - a.time)));
}

std::shared_ptr<const TimelineAsset> TimelineAsset::load(const nlohmann::json& file, LoadContext& ctx) {
    AnimationFileReader in(ctx);
    in.object(file, "", {"length", "loop", "tracks"});
    auto out = std::make_shared<TimelineAsset>();
    out->file = ctx.file;
    out->length = in.read<double>(file, "length", "");
    if (out->length < 0) in.fail("length", "the length cannot be negative");
    out->loop = in.readOr<bool>(file, "loop", "", false);
    const auto& tracks = in.array(file, "tracks", "");
    std::set<std::string> activated;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string at = AnimationFileReader::item("", "tracks", i);
        // No keys are listed yet because they depend on the track's type; the reader chosen below
        // names its own.
        in.object(tracks[i], at);
        const auto type = in.read<std::string>(tracks[i], "type", at);
        if (type == "calls") {
            readCalls(tracks[i], at, out->length, in, *out);
        } else if (type == "spawns") {
            readSpawns(tracks[i], at, out->length, in, *out);
        } else if (type == "activation") {
            readActivation(tracks[i], at, in, *out);
            // Two tracks on one object would switch it against each other.
            if (!activated.insert(out->activations.back().object).second)
                in.fail(at + ".object", "\"" + out->activations.back().object + "\" already has an activation track");
        } else if (type == "transform") {
            readTransform(tracks[i], at, in, *out);
        } else {
            in.fail(at + ".type", "unknown track type \"" + type + "\" (expected calls, spawns, activation, transform)");
        }
    }
    // Sorting moves the calls but not the operations in placings, so the pointers in the calls
    // stay valid.
    std::stable_sort(out->calls.begin(), out->calls.end(),
                     [](const TimedCall& a, const TimedCall& b) { return a.time < b.time; });
    std::stable_sort(out->spawns.begin(), out->spawns.end(),
                     [](const TimedSpawn& a, const TimedSpawn& b) { return a.time < b.time; });
    // The context belongs to the caller, so the last field read here is cleared to keep it out of
    // later messages.
    ctx.field.clear();
    return out;
}

}  // namespace engine
