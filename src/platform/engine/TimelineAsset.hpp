#pragma once
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Call.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

class LoadContext;

// An authored timed script (stage scripts, wave sub-scripts, the tutorial, short animations):
// content/timelines/<name>.json, named in content as "timeline:<name>".
//
//   {"length": 60, "loop": false, "tracks": [
//     {"type": "calls", "calls": [{"time": 1.5, "target": "@UIManager", "call": "InGameUIManager.StartTimeCount"}]},
//     {"type": "spawns", "target": "@CreateEnemyManager:CreateEnemyManager", "spawns": [
//       {"time": 3, "spawn": "Ene001Yudetama001", "at": [5.4, 0.8], "repeat": 4, "every": 0.45},
//       {"time": 9, "spawn": "template:enemies/Ene002_Tamagoya", "at": [[5.4, 1.2], [5.4, -1.2]], "every": 0.4}]},
//     {"type": "activation", "object": "Stage/Lighting", "spans": [[0, 5], [8, 9.5]]},
//     {"type": "transform", "object": "Bg", "keys": [{"time": 0, "position": [0, 0]}, {"time": 10, "position": [-5, 0]}]}]}
//
// Object paths are world paths ("Root/Child"), looked up when the timeline is played. A spawn
// places what it names (an operation of the target's component type, or a template) at a world
// position, `repeat` times `every` seconds apart; a list of positions is taken in turn, and
// without `repeat` each is taken once (all at once without `every`). The timeline plays each placing as a call at its time.
class TimelineAsset {
public:
    TimelineAsset() = default;
    // The spawns' calls point into `placings`, so a copy would point into the original.
    TimelineAsset(const TimelineAsset&) = delete;
    TimelineAsset& operator=(const TimelineAsset&) = delete;

    struct TimedCall {
        double time;
        Call call;
    };
    // The object is active inside its spans [start, end) and inactive elsewhere.
    struct ActivationTrack {
        std::string object;
        std::vector<std::pair<double, double>> spans;
        bool activeAt(double t) const;
    };
    struct PositionKey {
        double time;
        Vec3 position;
    };
    // Moves the object's local position through its keys in straight lines, from the first key
    // on, and holds the last one after it.
    struct TransformTrack {
        std::string object;
        std::vector<PositionKey> keys;  // in time order, at least one
        bool startsBy(double t) const { return keys.front().time <= t; }
        Vec3 positionAt(double t) const;
    };

    // The content file it came from ("timelines/stage1.json"), for messages about what it holds.
    std::string file;
    double length = 0;
    bool loop = false;
    // Of every calls and spawns track, in time order; equal times keep file order.
    std::vector<TimedCall> calls;
    std::vector<ActivationTrack> activations;
    std::vector<TransformTrack> transforms;

    // One placing of a spawns track.
    struct TimedSpawn {
        double time;
        std::string target;  // object path
        std::string what;    // an operation of the target's placing type, or "template:…"
        Vec3 at;
    };
    std::vector<TimedSpawn> spawns;  // every placing, in time order

    // The operations that the spawns call, one per placing (their calls point at them).
    std::deque<Operation> placings;

    // Throws ContentError naming the file and field for anything the file gets wrong.
    static std::shared_ptr<const TimelineAsset> load(const nlohmann::json& file, LoadContext& ctx);
};

template <>
struct AssetKind<TimelineAsset> {
    static constexpr const char* kind = "timeline";
};

}  // namespace engine
