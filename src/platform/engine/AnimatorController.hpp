#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AnimatorBehaviours.hpp"
#include "platform/engine/AnimatorProperties.hpp"
#include "platform/engine/Call.hpp"
#include "platform/engine/FieldCodec.hpp"

namespace engine {

class LoadContext;

// An animation controller: content/animators/<name>.json, named in content as "animator:<name>".
// States play clips (a length, looped or not, float curves, events that call operations, the
// behaviours run on entry); int and bool parameters drive the transitions between them.
//
//   {"parameters": {"AttackMotion": 0, "Shot": false},
//    "defaultState": "Idle",
//    "states": {
//      "Idle": {"length": 1, "loop": true, "behaviours": ["RandomBehaviour"],
//               "curves": [{"object": "Body", "property": "position.y",
//                           "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.2}, {"time": 1, "value": 0}]}],
//               "events": [{"time": 0.5, "call": "EneBossSetting.EneAttack"}],
//               "transitions": [{"to": "Attack", "exitTime": 1,
//                                "conditions": [{"param": "AttackMotion", "op": "==", "value": 2}]}]},
//      "Attack": {"length": 2}},
//    "anyState": [{"to": "Open", "conditions": [{"param": "Shot", "value": true}]}]}
//
// Curves and events act on the animator's own object, or on the descendant that "object" names.
// A transition is taken once its conditions hold and, with an exit time, once the state's
// normalized time (passes of the clip, counted) has reached it. "anyState" transitions are
// looked at first, from every state but their own target.
class AnimatorController {
public:
    enum class ParameterType { Int, Bool };
    struct Parameter {
        std::string name;
        ParameterType type;
        int initial;  // bools as 0 and 1
    };
    enum class Compare { Equal, NotEqual, Greater, Less };
    struct Condition {
        std::size_t parameter;
        Compare compare;
        int value;
        bool holds(const std::vector<int>& values) const;
    };
    struct Transition {
        std::size_t to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
    };
    struct CurveKey {
        float time;
        float value;
    };
    struct Curve {
        std::size_t object;  // index into objects
        AnimatorProperties::Setter set;
        std::vector<CurveKey> keys;  // in time order, at least one
        // Straight lines between keys; the first and last values hold before and after.
        float valueAt(float t) const;
    };
    struct Event {
        float time;
        std::size_t object;  // index into objects
        Call call;           // its type and operation; the target is the object above
    };
    struct State {
        std::string name;
        float length = 0;
        bool loop = false;
        std::vector<Curve> curves;
        std::vector<Event> events;  // in time order
        std::vector<AnimatorBehaviours::Behaviour> behaviours;
        std::vector<Transition> transitions;
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> anyStateTransitions;
    std::size_t defaultState = 0;
    // The paths, relative to the animator's object, that curves and events name; "" is the object.
    std::vector<std::string> objects;

    std::optional<std::size_t> findState(std::string_view name) const;
    std::optional<std::size_t> findParameter(std::string_view name) const;

    // Throws ContentError naming the file and field for anything the file gets wrong.
    static std::shared_ptr<const AnimatorController> load(const nlohmann::json& file, LoadContext& ctx);
};

template <>
struct AssetKind<AnimatorController> {
    static constexpr const char* kind = "animator";
};

}  // namespace engine
