/*
 * Turns an animator file into a controller whose names are resolved to indexes, and evaluates its
 * conditions and curves during play. The reader fills the controller in place: parameters first,
 * then the state names, then the contents of each state, and last the default state and the
 * any-state transitions. That order matters because conditions look up parameters, and transitions
 * look up states, in the partly built result. Once loaded, the controller is handed out as const,
 * and the animator keeps the changing values itself.
 */
#include "platform/engine/AnimatorController.hpp"

#include <algorithm>

#include "platform/engine/AnimationFileReader.hpp"

namespace engine {
namespace {

using Controller = AnimatorController;

// Checks and builds in one walk over the file. The path string passed down as "at" grows with the
// nesting, so that an error can name the exact field.
class ControllerReader {
public:
    ControllerReader(LoadContext& ctx, Controller& out) : in_(ctx), out_(out) {}

    void read(const nlohmann::json& file) {
        in_.object(file, "", {"parameters", "defaultState", "states", "anyState"});
        // Must come before the states, since readCondition needs each parameter's slot and type.
        readParameters(file);
        if (!file.contains("states") || !file["states"].is_object() || file["states"].empty())
            in_.fail("states", "expected an object of one or more states");
        const auto& states = file["states"];
        // Names first, so that transitions may point at states further down.
        for (const auto& [name, node] : states.items()) {
            out_.states.emplace_back();
            out_.states.back().name = name;
        }
        // The state list no longer grows from here on, so the reference handed to readState stays
        // valid.
        for (auto& state : out_.states) readState(states[state.name], "states." + state.name, state);
        // Required: a missing key is read as null and refused.
        out_.defaultState = stateNamed(file, "defaultState", "");
        if (file.contains("anyState")) {
            const auto& list = in_.array(file, "anyState", "");
            for (std::size_t i = 0; i < list.size(); ++i)
                out_.anyStateTransitions.push_back(readTransition(list[i], AnimationFileReader::item("", "anyState", i)));
        }
    }

private:
    void readParameters(const nlohmann::json& file) {
        if (!file.contains("parameters")) return;
        // No key list is given here because the keys are the parameter names, which the file
        // chooses freely.
        in_.object(file["parameters"], "parameters");
        for (const auto& [name, initial] : file["parameters"].items()) {
            // The JSON type of the initial value decides the parameter's type: false makes a bool
            // stored as 0, 3 makes an int, and 3.0 is refused because it is not an integer in JSON
            // terms.
            if (initial.is_boolean())
                out_.parameters.push_back({name, Controller::ParameterType::Bool, initial.get<bool>() ? 1 : 0});
            else if (initial.is_number_integer())
                out_.parameters.push_back({name, Controller::ParameterType::Int, in_.read<int>(file["parameters"], name, "parameters")});
            else
                in_.fail("parameters." + name, "a parameter's initial value is an integer or a boolean");
        }
    }

    void readState(const nlohmann::json& node, const std::string& at, Controller::State& state) {
        in_.object(node, at, {"length", "loop", "curves", "events", "behaviours", "transitions"});
        // Read before the events, which are checked against it. Without a length the clip is 0
        // long, and events can then lie only at time 0.
        state.length = in_.readOr<float>(node, "length", at, 0.0f);
        if (state.length < 0) in_.fail(at + ".length", "the length cannot be negative");
        state.loop = in_.readOr<bool>(node, "loop", at, false);
        if (node.contains("curves")) {
            const auto& curves = in_.array(node, "curves", at);
            for (std::size_t i = 0; i < curves.size(); ++i)
                state.curves.push_back(readCurve(curves[i], AnimationFileReader::item(at, "curves", i)));
        }
        if (node.contains("events")) {
            const auto& events = in_.array(node, "events", at);
            for (std::size_t i = 0; i < events.size(); ++i)
                state.events.push_back(readEvent(events[i], AnimationFileReader::item(at, "events", i), state.length));
            // Files may list events in any order, but playback stops at the first one that is too
            // late and so needs them sorted. The stable sort keeps events at the same time in file
            // order.
            std::stable_sort(state.events.begin(), state.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        for (const auto& name : in_.readOr<std::vector<std::string>>(node, "behaviours", at, {})) {
            const auto* behaviour = AnimatorBehaviours::instance().find(name);
            if (!behaviour) in_.fail(at + ".behaviours", "unknown behaviour \"" + name + "\"");
            // The function is copied into the state, so registering another one under the same
            // name later does not change a loaded controller.
            state.behaviours.push_back(*behaviour);
        }
        if (node.contains("transitions")) {
            const auto& list = in_.array(node, "transitions", at);
            for (std::size_t i = 0; i < list.size(); ++i)
                state.transitions.push_back(readTransition(list[i], AnimationFileReader::item(at, "transitions", i)));
        }
    }

    Controller::Curve readCurve(const nlohmann::json& node, const std::string& at) {
        in_.object(node, at, {"object", "property", "keys"});
        Controller::Curve curve;
        // Without "object" the path is empty, which stands for the animator's own object.
        curve.object = objectSlot(in_.readOr<std::string>(node, "object", at, ""));
        const auto property = in_.read<std::string>(node, "property", at);
        const auto* set = AnimatorProperties::instance().find(property);
        if (!set)
            in_.fail(at + ".property",
                     "unknown property \"" + property + "\" (expected one of " + AnimatorProperties::instance().list() + ")");
        curve.set = *set;
        const auto& keys = in_.array(node, "keys", at);
        if (keys.empty()) in_.fail(at + ".keys", "a curve needs at least one key");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string here = AnimationFileReader::item(at, "keys", i);
            in_.object(keys[i], here, {"time", "value"});
            const auto time = in_.read<float>(keys[i], "time", here);
            // Equal times are allowed and make a step: with keys (0, 0), (0.5, 0), (0.5, 1) the
            // value is 0 until 0.5 and 1 from there on.
            if (!curve.keys.empty() && time < curve.keys.back().time) in_.fail(here + ".time", "keys must be in time order");
            curve.keys.push_back({time, in_.read<float>(keys[i], "value", here)});
        }
        return curve;
    }

    Controller::Event readEvent(const nlohmann::json& node, const std::string& at, float length) {
        in_.object(node, at, {"time", "call", "object"});
        const auto time = in_.read<float>(node, "time", at);
        // Both ends are included: for a length of 2, an event at 2 is accepted and one at 2.5 is
        // refused.
        if (time < 0 || time > length) in_.fail(at + ".time", "an event must lie within the clip (0 to its length)");
        const auto object = in_.readOr<std::string>(node, "object", at, "");
        const auto call = in_.read<std::string>(node, "call", at);
        // The loader checks the component and operation; the target is this animator's object.
        in_.context().field = at + ".call";
        // The call is parsed from a small object put together here rather than from the file's
        // node, which is why the error field was set by hand. At play time the object slot picks
        // the target.
        Call parsed = in_.context().parseCall({{"target", "@" + object}, {"call", call}});
        return {time, objectSlot(object), std::move(parsed)};
    }

    Controller::Transition readTransition(const nlohmann::json& node, const std::string& at) {
        in_.object(node, at, {"to", "conditions", "exitTime"});
        Controller::Transition t;
        t.to = stateNamed(node, "to", at);
        // When absent, the optional stays empty and only the conditions decide.
        if (node.contains("exitTime")) t.exitTime = in_.read<float>(node, "exitTime", at);
        if (node.contains("conditions")) {
            const auto& list = in_.array(node, "conditions", at);
            for (std::size_t i = 0; i < list.size(); ++i)
                t.conditions.push_back(readCondition(list[i], AnimationFileReader::item(at, "conditions", i)));
        }
        return t;
    }

    Controller::Condition readCondition(const nlohmann::json& node, const std::string& at) {
        in_.object(node, at, {"param", "op", "value"});
        const auto name = in_.read<std::string>(node, "param", at);
        const auto index = out_.findParameter(name);
        if (!index) in_.fail(at + ".param", "no parameter \"" + name + "\"");
        const auto op = in_.readOr<std::string>(node, "op", at, "==");
        // Starts as an equality test, which is also what a condition without "op" means.
        Controller::Condition c{*index, Controller::Compare::Equal, 0};
        if (op == "!=") c.compare = Controller::Compare::NotEqual;
        else if (op == ">") c.compare = Controller::Compare::Greater;
        else if (op == "<") c.compare = Controller::Compare::Less;
        else if (op != "==") in_.fail(at + ".op", "unknown comparison \"" + op + "\" (expected ==, !=, >, <)");
        // Bools are held as 0 and 1, so that one integer comparison serves both types at play
        // time; ordering them is refused here.
        if (out_.parameters[*index].type == Controller::ParameterType::Bool) {
            if (c.compare != Controller::Compare::Equal && c.compare != Controller::Compare::NotEqual)
                in_.fail(at + ".op", "a bool parameter compares with == or != only");
            c.value = in_.read<bool>(node, "value", at) ? 1 : 0;
        } else {
            c.value = in_.read<int>(node, "value", at);
        }
        return c;
    }

    // Usable only after the state names have been collected. Returning an index rather than a
    // pointer lets transitions refer to states whose contents are not read yet.
    std::size_t stateNamed(const nlohmann::json& node, const char* key, const std::string& at) {
        const auto name = in_.read<std::string>(node, key, at);
        const auto index = out_.findState(name);
        if (!index) in_.fail(at.empty() ? key : at + "." + key, "no state \"" + name + "\"");
        return *index;
    }

    // Each path gets one slot however often it is used, so the animator looks it up, and logs it
    // if missing, once. Curves on "Body", "" and "Body" again get slots 0, 1 and 0.
    std::size_t objectSlot(const std::string& path) {
        auto it = std::find(out_.objects.begin(), out_.objects.end(), path);
        if (it != out_.objects.end()) return static_cast<std::size_t>(it - out_.objects.begin());
        out_.objects.push_back(path);
        return out_.objects.size() - 1;
    }

    AnimationFileReader in_;
    Controller& out_;
};

}  // namespace

// The values must be in the order of the controller's parameters, as Animator::reset lays them
// out.
bool AnimatorController::Condition::holds(const std::vector<int>& values) const {
    const int v = values[parameter];
    switch (compare) {
        case Compare::Equal: return v == value;
        case Compare::NotEqual: return v != value;
        case Compare::Greater: return v > value;
        case Compare::Less: return v < value;
    }
    return false;
}

// Finds the first key later than t and blends from the one before it. With keys (0, 0), (0.5,
// 0.2), (1, 0) and t = 0.25, the blend is halfway and gives 0.1. Needs at least one key, which the
// reader ensures.
float AnimatorController::Curve::valueAt(float t) const {
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    // The divisor is above zero even with keys at equal times, because a.time <= t < b.time.
    return lerp(a.value, b.value, (t - a.time) / (b.time - a.time));
}

std::optional<std::size_t> AnimatorController::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return i;
    return std::nullopt;
}

std::optional<std::size_t> AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return i;
    return std::nullopt;
}

// An error throws out of the reader, so a half-filled controller never reaches the caller.
std::shared_ptr<const AnimatorController> AnimatorController::load(const nlohmann::json& file, LoadContext& ctx) {
    auto out = std::make_shared<AnimatorController>();
    ControllerReader(ctx, *out).read(file);
    // Cleared so that a later error is not blamed on the last field read here.
    ctx.field.clear();
    return out;
}

}  // namespace engine
