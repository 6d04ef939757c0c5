/*
 * Turns a JSON scenario into a headless run of the game and returns the dump of its final state. A
 * run clears the static registry and the log, builds a fresh Session, plants the save, statics,
 * date and seed in it, loads the scene and then performs the steps in order. The steps share that
 * Session and draw on its one allowance of frames; input steps set the pointer or text first and
 * then tick, so that the world gets to see it. The helpers pass along a path such as
 * steps[2].tap.screen, which puts the faulty part of the scenario into the error message.
 */
#include "sim/ScenarioRunner.hpp"

#include <cmath>
#include <set>

#include "boot/GameSetup.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ContentError.hpp"
#include "platform/engine/ContentFingerprint.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "sim/Session.hpp"
#include "state/SceneNames.hpp"
#include "platform/json/BoundedJson.hpp"
#include "services/UserLoginManager.hpp"
#include "state/LocalCalendar.hpp"

namespace sim {
namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ScenarioError(where + ": " + what); }

// Frames taken from the scenario's allowance: a step that would run past it is refused before it
// starts, so no number of frames runs for ever and none is silently dropped.
long allowFrames(Session& s, double frames, const std::string& where) {
    // Compared as a double before the cast, since a huge value such as 1e300 does not fit a long.
    // With 100 frames left, 100 pass and 101 are refused.
    if (frames > static_cast<double>(s.framesLeft))
        fail(where, "runs past the " + std::to_string(s.maxFrames) + " frames a scenario may run");
    // Nothing is subtracted here: tickFrames does that, so `until` can check its limit without
    // paying for frames it may not need.
    return static_cast<long>(frames);
}

void tickFrames(Session& s, double frames, const std::string& where) {
    const long n = allowFrames(s, frames, where);
    s.framesLeft -= n;
    for (long i = 0; i < n; ++i) s.world.tick(kFrame);
}

double framesOf(const nlohmann::json& seconds, const std::string& where) {
    if (!seconds.is_number() || seconds.get<double>() < 0) fail(where, "expected a number of at least 0");
    // Rounds to the nearest frame at 60 a second: 0.5 gives 30, 0.01 gives 1 (from 0.6) and 0.008
    // gives 0 (from 0.48). It stays a double so that allowFrames can check its size before any
    // cast.
    return std::round(seconds.get<double>() * 60.0);
}

engine::GameObject& objectAt(Session& s, const nlohmann::json& ref, const std::string& where) {
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // leading @.
    if (!ref.is_string() || ref.get<std::string>().rfind('@', 0) != 0) fail(where, "expected \"@Path/To/Object\"");
    const std::string path = ref.get<std::string>().substr(1);
    // A missing object ends the run here, so callers get a reference and need no null check.
    engine::GameObject* o = s.world.findByPath(path);
    if (!o) fail(where, "no object \"" + path + "\" in scene \"" + s.world.activeSceneName() + "\"");
    return *o;
}

engine::Vec3 vecOf(const nlohmann::json& v, const std::string& where) {
    // The range is checked before the conversion below, so a number too large for a float is
    // refused. A third number is optional and defaults to 0.
    if (!v.is_array() || v.size() < 2 || v.size() > 3 || !platform::BoundedJson::fits<float>(v[0]) ||
        !platform::BoundedJson::fits<float>(v[1]) || (v.size() > 2 && !platform::BoundedJson::fits<float>(v[2])))
        fail(where, "expected [x, y] in numbers that fit");
    return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
}

// Serves both the scenario's "save" key, before the scene loads, and the "save" step in mid-run.
// Values go into the store one by one, so those before a bad one are already written when it
// fails.
void applySave(Session& s, const nlohmann::json& save) {
    if (!save.is_object()) fail("save", "expected an object of keys");
    for (const auto& [key, value] : save.items()) {
        // True for signed and unsigned whole numbers alike; fractions, booleans and null fall
        // through to the failure below.
        if (value.is_number_integer()) {
            if (!platform::BoundedJson::fits<std::int32_t>(value)) fail("save." + key, "does not fit a 32-bit integer");
            s.store.setInt(key, value.get<std::int32_t>());
        } else if (value.is_string()) {
            s.store.setString(key, value.get<std::string>());
        } else {
            fail("save." + key, "expected an integer or a string");
        }
    }
}

// The account ids registration will draw, as the secret bytes that make them.
void applyAccountIds(Session& s, const nlohmann::json& ids) {
    const std::string chars = game::UserLoginManager::StringUtils::PASSWORD_CHARS;
    if (!ids.is_array()) fail("accountIds", "expected an array of ids");
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string where = "accountIds[" + std::to_string(i) + "]";
        // This check is what makes the conversion below sound: find() returns npos for a foreign
        // character, which would be cut down to the byte 255.
        if (!ids[i].is_string() || ids[i].get<std::string>().find_first_not_of(chars) != std::string::npos)
            fail(where, "expected an id of the characters " + chars);
        std::vector<std::uint8_t> bytes;
        // Each character becomes its position in the alphabet: an id made of the alphabet's first
        // and third characters turns into the bytes 0 and 2.
        for (char c : ids[i].get<std::string>()) bytes.push_back(static_cast<std::uint8_t>(chars.find(c)));
        s.secrets.add(bytes);
    }
}

void applyStatics(const nlohmann::json& statics) {
    if (!statics.is_object()) fail("statics", "expected an object of \"Class._Field\" values");
    for (const auto& [name, value] : statics.items()) {
        try {
            // The registry's own exception is turned into a ScenarioError that names the static;
            // any other type of exception passes through.
            engine::StaticRegistry::instance().set(name, value);
        } catch (const std::invalid_argument& e) {
            fail("statics." + name, e.what());
        }
    }
}

// A place on the reference screen: {"screen": [x, y]} as it is, {"world": [x, y]} through the
// main camera.
engine::Vec2 screenPoint(Session& s, const nlohmann::json& j, const std::string& where) {
    // If both keys are given, "screen" wins and no camera is needed.
    if (j.is_object() && j.contains("screen")) return vecOf(j["screen"], where + ".screen").xy();
    if (!j.is_object() || !j.contains("world")) fail(where, "expected \"world\": [x, y] or \"screen\": [x, y]");
    const engine::Camera* camera = engine::Camera::findMain(s.world);
    if (!camera) fail(where, "no camera in scene \"" + s.world.activeSceneName() + "\" for a world position");
    return camera->worldToScreen(vecOf(j["world"], where + ".world"));
}

// Where a person would touch an object: the middle of a UI element, or a world object's place.
engine::Vec2 elementPoint(Session& s, const nlohmann::json& ref, const std::string& where) {
    engine::GameObject& o = objectAt(s, ref, where);
    // An object with a RectTransform is placed by its rectangle on the screen; any other needs the
    // main camera to turn its position into a screen point.
    if (auto* rect = o.get<engine::RectTransform>()) return rect->screenRect().center();
    const engine::Camera* camera = engine::Camera::findMain(s.world);
    if (!camera) fail(where, "\"" + o.path() + "\" is neither a UI element nor seen by a camera");
    return camera->worldToScreen(o.transform().position());
}

int touchId(const nlohmann::json& j, const std::string& where) {
    // Without an id the touch is pointer 0, the same one that press, release and drag use, so
    // these can be mixed within one gesture.
    if (!j.contains("id")) return 0;
    if (!platform::BoundedJson::fits<int>(j["id"])) fail(where + ".id", "expected a whole number");
    return j["id"].get<int>();
}

void runTouch(Session& s, const nlohmann::json& arg, const std::string& at) {
    if (!arg.is_object() || !arg.contains("phase") || !arg["phase"].is_string())
        fail(at, "expected {\"id\", \"phase\", \"world\" or \"screen\"}");
    const std::string phase = arg["phase"].get<std::string>();
    const int id = touchId(arg, at);
    auto& input = s.world.input();
    if (phase == "canceled") {
        // A cancel carries no position, so this is the one phase that needs neither "world" nor
        // "screen".
        input.pointerCancel(id);
    } else {
        const engine::Vec2 p = screenPoint(s, arg, at);
        if (phase == "began") input.pointerDown(id, p);
        else if (phase == "moved") input.pointerMove(id, p);
        else if (phase == "ended") input.pointerUp(id, p);
        else fail(at + ".phase", "expected began, moved, ended or canceled");
    }
    // One frame for each phase: began, moved and ended in three steps reach the game on three
    // successive frames.
    tickFrames(s, 1, at);
}

// {"label": "…", "active": ["@Path", …], "statics": ["Class._Field", …]}: the time scale, whether
// each object is active, and the values of the statics, at this point of the run.
nlohmann::json snapshot(Session& s, const nlohmann::json& arg, const std::string& at) {
    // Only reads, with no tick, so a snapshot does not change the run or use up its allowance.
    if (!arg.is_object()) fail(at, "expected {\"label\": …, \"active\": [\"@Path\"], \"statics\": [names]}");
    nlohmann::json out{{"label", arg.value("label", "")},
                       {"frame", s.world.time().frameCount()},
                       {"timeScale", s.world.time().timeScale()}};
    for (const auto& ref : arg.value("active", nlohmann::json::array())) {
        engine::GameObject& o = objectAt(s, ref, at + ".active");
        // Written under the object's full path. The "active" key appears with the first object, so
        // a snapshot that asks for none lacks it.
        out["active"][o.path()] = o.activeInHierarchy();
    }
    const nlohmann::json statics = engine::StaticRegistry::instance().dump();
    for (const auto& name : arg.value("statics", nlohmann::json::array())) {
        // An unknown name is an error, as a misspelt static would otherwise look like an empty
        // value in the output.
        if (!name.is_string() || !statics.contains(name.get<std::string>())) fail(at + ".statics", "no static " + name.dump());
        out["statics"][name.get<std::string>()] = statics[name.get<std::string>()];
    }
    return out;
}

// Performs one step, whose single key is its kind. Two keys are refused because a JSON object
// keeps no order, so nothing would say which comes first.
void runStep(Session& s, const nlohmann::json& step, const std::string& where) {
    if (!step.is_object() || step.size() != 1) fail(where, "a step is an object with one key");
    // The step's only key and value; the iterator must outlive them, so no binding to *begin().
    const auto only = step.begin();
    const std::string kind = only.key();
    const nlohmann::json& arg = only.value();
    const std::string at = where + "." + kind;
    if (kind == "frames") {
        // The sign is tested only for signed values: an unsigned one above the 64-bit signed range
        // would turn negative in the conversion and be refused for the wrong reason.
        if (!arg.is_number_integer() || (!arg.is_number_unsigned() && arg.get<std::int64_t>() < 0))
            fail(at, "expected a whole number of frames");
        // Passed as a double, so even the largest whole number reaches the check against the
        // allowance without overflow.
        tickFrames(s, arg.get<double>(), at);
    } else if (kind == "seconds") {
        tickFrames(s, framesOf(arg, at), at);
    } else if (kind == "call") {
        engine::Call call;
        try {
            // Translated here, where the message already carries the step's path, and so kept away
            // from the handler in run() that would put "content: " in front.
            call = s.content.parseCall(arg, at);
        } catch (const engine::ContentError& e) {
            throw ScenarioError(e.what());
        }
        // Called only for its error: it reports a missing object by name, which leaves a false
        // from invoke to mean that the object has no such method. The @ is put back because
        // objectAt insists on it.
        objectAt(s, "@" + call.target, at);
        if (!call.invoke(s.world)) fail(at, "\"" + call.target + "\" has no " + call.describe());
    } else if (kind == "type") {
        if (!arg.is_string()) fail(at, "expected the text to type into the focused field");
        s.world.input().typeText(arg.get<std::string>());
        tickFrames(s, 1, at);
    } else if (kind == "back") {
        if (arg != true) fail(at, "expected true");
        s.world.input().pressBack();
        tickFrames(s, 1, at);
    } else if (kind == "save") {
        applySave(s, arg);
    } else if (kind == "touch") {
        runTouch(s, arg, at);
    } else if (kind == "tap") {
        if (!arg.is_object()) fail(at, "expected {\"world\" or \"screen\": [x, y]}");
        s.world.input().tap(screenPoint(s, arg, at), touchId(arg, at));
        // A tap gets two frames where a lone press or release gets one; "click" below counts the
        // same way.
        tickFrames(s, 2, at);
    } else if (kind == "press" || kind == "release" || kind == "click") {
        // Located anew for each step, so a release lands where the element is by then, even if it
        // has moved since the press.
        const engine::Vec2 p = elementPoint(s, arg, at);
        auto& input = s.world.input();
        if (kind == "press") input.pointerDown(0, p);
        else if (kind == "release") input.pointerUp(0, p);
        else input.tap(p);
        tickFrames(s, kind == "click" ? 2 : 1, at);
    } else if (kind == "drag") {
        if (!arg.is_object() || !arg.contains("on") || !arg.contains("to"))
            fail(at, "expected {\"on\": \"@Element\", \"to\": [x, y]}");
        const engine::Vec2 from = elementPoint(s, arg["on"], at + ".on");
        // Unlike a touch, a drag always ends at a screen position; "to" never goes through the
        // camera.
        const engine::Vec2 to = vecOf(arg["to"], at + ".to").xy();
        auto& input = s.world.input();
        // Down, move and up each get a frame of their own, so the game sees three separate states
        // and not just the last. A drag therefore costs 3 frames.
        input.pointerDown(0, from);
        tickFrames(s, 1, at);
        input.pointerMove(0, to);
        tickFrames(s, 1, at);
        input.pointerUp(0, to);
        tickFrames(s, 1, at);
    } else if (kind == "spawn") {
        if (!arg.is_object() || !arg.contains("template") || !arg["template"].is_string())
            fail(at, "expected {\"template\": \"name\", \"at\": [x, y]}");
        const std::string name = arg["template"].get<std::string>();
        if (!s.content.templateExists(name)) fail(at, "no template \"" + name + "\"");
        const engine::Vec3 pos = arg.contains("at") ? vecOf(arg["at"], at + ".at") : engine::Vec3{};
        // No frame passes here; without "at" the object appears at the origin.
        s.world.pool().spawn(name, pos);
    } else if (kind == "until") {
        if (!arg.is_object() || !arg.contains("scene") || !arg["scene"].is_string())
            fail(at, "expected {\"scene\": \"Name\", \"maxSeconds\": 300}");
        const std::string scene = arg["scene"].get<std::string>();
        if (!s.content.sceneExists(scene)) fail(at, "no scene \"" + scene + "\"");
        const std::string limitAt = at + ".maxSeconds";
        // The whole limit has to fit into the frames left, even if the scene would come sooner.
        // The default of 300 seconds is 18,000 frames.
        const long limit = allowFrames(s, framesOf(arg.value("maxSeconds", nlohmann::json(300)), limitAt), limitAt);
        long n = 0;
        // Costs nothing when the scene is already active.
        while (s.world.activeSceneName() != scene) {
            // Counts before the tick: with a limit of 2 it ticks twice, looks at the scene once
            // more and only then fails.
            if (n++ >= limit) fail(at, "scene \"" + scene + "\" not reached");
            tickFrames(s, 1, at);
        }
    } else if (kind == "snapshot") {
        s.snapshots.push_back(snapshot(s, arg, at));
    } else {
        fail(at, "unknown step");
    }
}

}  // namespace

ScenarioRunner::ScenarioRunner(std::filesystem::path contentDir, long maxFrames, std::filesystem::path replayDir)
    : contentDir_(std::move(contentDir)), maxFrames_(maxFrames), replayDir_(std::move(replayDir)) {}

nlohmann::json ScenarioRunner::parse(const std::string& text) {
    try {
        // Parser errors leave as ScenarioError, the type the rest of this code throws for a bad
        // scenario.
        return platform::BoundedJson::parse(text);
    } catch (const platform::BoundedJson::Error& e) {
        throw ScenarioError(e.what());
    }
}

nlohmann::json ScenarioRunner::run(const nlohmann::json& scenario) {
    if (!scenario.is_object()) fail("scenario", "expected a JSON object");
    static const std::set<std::string> keys{"scene", "seed", "today", "statics", "save", "ads", "backend", "accountIds", "steps", "dump"};
    // Unknown keys are refused so that a misspelt "steps" does not quietly run nothing.
    for (const auto& [key, value] : scenario.items())
        if (!keys.count(key)) fail(key, "unknown key");
    if (!scenario.contains("scene") || !scenario["scene"].is_string()) fail("scene", "expected a scene name");

    game::registerEverything();
    // The registry and the log outlive a Session, so without this a second run in the same process
    // would start with what the first left behind.
    engine::StaticRegistry::instance().resetAll();
    engine::Log::clear();
    // A pointer, so that the Session can be built inside the try block, where bad ads or backend
    // settings are caught, and still live on after it.
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(contentDir_, scenario.value("ads", nlohmann::json::object()),
                                            scenario.value("backend", nlohmann::json::object()), maxFrames_);
    } catch (const std::invalid_argument& e) {
        fail("ads or backend", e.what());
    }
    Session& s = *session;
    // Set up before the scene loads, so that a scenario starting in the sortie scene is recorded
    // too.
    if (!replayDir_.empty()) s.recordSorties(replayDir_, game::kInGameScene, engine::ContentFingerprint::of(contentDir_));
    const std::string scene = scenario["scene"].get<std::string>();
    if (!s.content.sceneExists(scene)) fail("scene", "no scene \"" + scene + "\"");
    if (scenario.contains("seed")) {
        // Accepts only whole numbers from 0 up, which is what the 64-bit seed can hold.
        if (!scenario["seed"].is_number_unsigned()) fail("seed", "expected a whole number");
        s.world.random().seed(scenario["seed"].get<std::uint64_t>());
    }
    if (scenario.contains("today")) {
        const auto& today = scenario["today"];
        // Checked as a 64-bit number; the upper bound of 99991231 then fits the 32-bit day below.
        if (!today.is_number_integer() || today.get<std::int64_t>() < 10000101 || today.get<std::int64_t>() > 99991231)
            fail("today", "expected a date as yyyymmdd, e.g. 20261225");
        s.calendar.day = today.get<std::int32_t>();
    }
    // Save, statics and account ids go in before the scene loads, since objects may read them as
    // soon as they start. The statics also have to follow resetAll, which would wipe them.
    if (scenario.contains("save")) applySave(s, scenario["save"]);
    if (scenario.contains("statics")) applyStatics(scenario["statics"]);
    if (scenario.contains("accountIds")) applyAccountIds(s, scenario["accountIds"]);
    try {
        s.world.loadSceneNow(scene);
        const auto& steps = scenario.value("steps", nlohmann::json::array());
        if (!steps.is_array()) fail("steps", "expected an array");
        for (std::size_t i = 0; i < steps.size(); ++i) runStep(s, steps[i], "steps[" + std::to_string(i) + "]");
    } catch (const engine::ContentError& e) {
        // Covers the scene's loading and every step, so broken content met at any point reaches
        // the caller as a ScenarioError marked as the content's fault.
        throw ScenarioError(std::string("content: ") + e.what());
    }
    // Closes the recording after the last step and before the dump; without a replay folder there
    // is no recorder to close.
    if (s.recorder) s.recorder->finish();
    return s.dump(scenario.value("dump", nlohmann::json::array()));
}

}  // namespace sim
