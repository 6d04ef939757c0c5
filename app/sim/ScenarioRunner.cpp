#include "sim/ScenarioRunner.hpp"

#include <cmath>
#include <fstream>
#include <set>

#include "boot/GameSetup.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ContentError.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "platform/json/BoundedJson.hpp"
#include "platform/services/DataFolder.hpp"
#include "platform/services/LoggingClipboard.hpp"
#include "platform/services/LoggingScreenCapture.hpp"
#include "platform/services/LoggingShare.hpp"
#include "platform/services/LoggingUrlOpener.hpp"
#include "platform/services/MemoryAnalytics.hpp"
#include "platform/services/WebAddresses.hpp"
#include "platform/services/backend/ScriptedBackend.hpp"
#include "platform/services/FixedSecretSource.hpp"
#include "platform/services/ScriptedAdService.hpp"
#include "services/UserLoginManager.hpp"
#include "state/LocalCalendar.hpp"

namespace sim {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The day a scenario says it is ("today": 20261225), so daily rules run the same on every date.
class ScenarioCalendar : public game::LocalCalendar {
public:
    std::int32_t day = game::LocalCalendar::dateNumber(2026, 12, 25);
    std::int32_t today() const override { return day; }
};

// The web addresses of the content's config.json, as the window reads them.
services::WebAddresses webAddressesOf(const std::filesystem::path& contentDir) {
    std::map<std::string, std::string> addresses;
    std::ifstream in(contentDir / "config.json");
    const nlohmann::json config = nlohmann::json::parse(in, nullptr, false, true);
    if (config.is_object() && config.contains("webAddresses") && config["webAddresses"].is_object())
        for (const auto& [name, address] : config["webAddresses"].items())
            if (address.is_string()) addresses[name] = address.get<std::string>();
    return services::WebAddresses(std::move(addresses));
}

// Everything one scenario runs in.
struct Session {
    Session(const std::filesystem::path& contentDir, const nlohmann::json& adScript, const nlohmann::json& backendScript,
            long maxFrames)
        : framesLeft(maxFrames),
          maxFrames(maxFrames),
          audio(engine::CueSheet::load(contentDir / "audio" / "cues.json")),
          content(contentDir),
          analytics([this] { return world.time().frameCount(); }),
          ads([this](std::function<void()> fn) { world.post(std::move(fn)); }, adScript),
          backend(backendScript, [this](std::function<void()> fn) { world.post(std::move(fn)); }),
          capture([this](std::function<void()> fn) { world.post(std::move(fn)); }),
          web(webAddressesOf(contentDir)) {
        content.install(world);
        content.setCueNames(audio.sheet().names());
        world.provide<engine::AudioEngine>(&audio);
        world.provide<engine::KeyValueStore>(&store);
        world.provide<services::Analytics>(&analytics);
        world.provide<services::AdService>(&ads);
        world.provide<services::Backend>(&backend);
        world.provide<services::SecretSource>(&secrets);
        world.provide<services::Share>(&share);
        world.provide<services::ScreenCapture>(&capture);
        world.provide<services::Clipboard>(&clipboard);
        world.provide<services::UrlOpener>(&urlOpener);
        world.provide<services::DataFolder>(&dataFolder);
        world.provide<services::WebAddresses>(&web);
        world.provide<game::LocalCalendar>(&calendar);
    }
    long framesLeft;
    const long maxFrames;
    engine::RecordingAudio audio;  // outlives the world, whose cue players call it as they go
    engine::World world;
    engine::ContentLibrary content;
    engine::MemoryKeyValueStore store;
    services::MemoryAnalytics analytics;
    services::ScriptedAdService ads;
    services::ScriptedBackend backend;
    services::LoggingShare share;
    services::LoggingScreenCapture capture;
    services::LoggingClipboard clipboard;
    services::LoggingUrlOpener urlOpener;
    // Headless runs write no pictures; the folder is only named.
    services::DataFolder dataFolder{"sim-data"};
    services::WebAddresses web;
    ScenarioCalendar calendar;
    // What the "snapshot" steps saw, in order.
    nlohmann::json snapshots = nlohmann::json::array();
    services::FixedSecretSource secrets{{}};
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ScenarioError(where + ": " + what); }

// Frames taken from the scenario's allowance: a step that would run past it is refused before it
// starts, so no number of frames runs for ever and none is silently dropped.
long allowFrames(Session& s, double frames, const std::string& where) {
    if (frames > static_cast<double>(s.framesLeft))
        fail(where, "runs past the " + std::to_string(s.maxFrames) + " frames a scenario may run");
    return static_cast<long>(frames);
}

void tickFrames(Session& s, double frames, const std::string& where) {
    const long n = allowFrames(s, frames, where);
    s.framesLeft -= n;
    for (long i = 0; i < n; ++i) s.world.tick(kFrame);
}

double framesOf(const nlohmann::json& seconds, const std::string& where) {
    if (!seconds.is_number() || seconds.get<double>() < 0) fail(where, "expected a number of at least 0");
    return std::round(seconds.get<double>() * 60.0);
}

engine::GameObject& objectAt(Session& s, const nlohmann::json& ref, const std::string& where) {
    if (!ref.is_string() || ref.get<std::string>().rfind('@', 0) != 0) fail(where, "expected \"@Path/To/Object\"");
    const std::string path = ref.get<std::string>().substr(1);
    engine::GameObject* o = s.world.findByPath(path);
    if (!o) fail(where, "no object \"" + path + "\" in scene \"" + s.world.activeSceneName() + "\"");
    return *o;
}

engine::Vec3 vecOf(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3 || !platform::BoundedJson::fits<float>(v[0]) ||
        !platform::BoundedJson::fits<float>(v[1]) || (v.size() > 2 && !platform::BoundedJson::fits<float>(v[2])))
        fail(where, "expected [x, y] in numbers that fit");
    return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
}

void applySave(Session& s, const nlohmann::json& save) {
    if (!save.is_object()) fail("save", "expected an object of keys");
    for (const auto& [key, value] : save.items()) {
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
        if (!ids[i].is_string() || ids[i].get<std::string>().find_first_not_of(chars) != std::string::npos)
            fail(where, "expected an id of the characters " + chars);
        std::vector<std::uint8_t> bytes;
        for (char c : ids[i].get<std::string>()) bytes.push_back(static_cast<std::uint8_t>(chars.find(c)));
        s.secrets.add(bytes);
    }
}

void applyStatics(const nlohmann::json& statics) {
    if (!statics.is_object()) fail("statics", "expected an object of \"Class._Field\" values");
    for (const auto& [name, value] : statics.items()) {
        try {
            engine::StaticRegistry::instance().set(name, value);
        } catch (const std::invalid_argument& e) {
            fail("statics." + name, e.what());
        }
    }
}

// A place on the reference screen: {"screen": [x, y]} as it is, {"world": [x, y]} through the
// main camera.
engine::Vec2 screenPoint(Session& s, const nlohmann::json& j, const std::string& where) {
    if (j.is_object() && j.contains("screen")) return vecOf(j["screen"], where + ".screen").xy();
    if (!j.is_object() || !j.contains("world")) fail(where, "expected \"world\": [x, y] or \"screen\": [x, y]");
    const engine::Camera* camera = engine::Camera::findMain(s.world);
    if (!camera) fail(where, "no camera in scene \"" + s.world.activeSceneName() + "\" for a world position");
    return camera->worldToScreen(vecOf(j["world"], where + ".world"));
}

// Where a person would touch an object: the middle of a UI element, or a world object's place.
engine::Vec2 elementPoint(Session& s, const nlohmann::json& ref, const std::string& where) {
    engine::GameObject& o = objectAt(s, ref, where);
    if (auto* rect = o.get<engine::RectTransform>()) return rect->screenRect().center();
    const engine::Camera* camera = engine::Camera::findMain(s.world);
    if (!camera) fail(where, "\"" + o.path() + "\" is neither a UI element nor seen by a camera");
    return camera->worldToScreen(o.transform().position());
}

int touchId(const nlohmann::json& j, const std::string& where) {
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
        input.pointerCancel(id);
    } else {
        const engine::Vec2 p = screenPoint(s, arg, at);
        if (phase == "began") input.pointerDown(id, p);
        else if (phase == "moved") input.pointerMove(id, p);
        else if (phase == "ended") input.pointerUp(id, p);
        else fail(at + ".phase", "expected began, moved, ended or canceled");
    }
    tickFrames(s, 1, at);
}

// {"label": "…", "active": ["@Path", …], "statics": ["Class._Field", …]}: the time scale, whether
// each object is active, and the values of the statics, at this point of the run.
nlohmann::json snapshot(Session& s, const nlohmann::json& arg, const std::string& at) {
    if (!arg.is_object()) fail(at, "expected {\"label\": …, \"active\": [\"@Path\"], \"statics\": [names]}");
    nlohmann::json out{{"label", arg.value("label", "")},
                       {"frame", s.world.time().frameCount()},
                       {"timeScale", s.world.time().timeScale()}};
    for (const auto& ref : arg.value("active", nlohmann::json::array())) {
        engine::GameObject& o = objectAt(s, ref, at + ".active");
        out["active"][o.path()] = o.activeInHierarchy();
    }
    const nlohmann::json statics = engine::StaticRegistry::instance().dump();
    for (const auto& name : arg.value("statics", nlohmann::json::array())) {
        if (!name.is_string() || !statics.contains(name.get<std::string>())) fail(at + ".statics", "no static " + name.dump());
        out["statics"][name.get<std::string>()] = statics[name.get<std::string>()];
    }
    return out;
}

void runStep(Session& s, const nlohmann::json& step, const std::string& where) {
    if (!step.is_object() || step.size() != 1) fail(where, "a step is an object with one key");
    // The step's only key and value; the iterator must outlive them, so no binding to *begin().
    const auto only = step.begin();
    const std::string kind = only.key();
    const nlohmann::json& arg = only.value();
    const std::string at = where + "." + kind;
    if (kind == "frames") {
        if (!arg.is_number_integer() || (!arg.is_number_unsigned() && arg.get<std::int64_t>() < 0))
            fail(at, "expected a whole number of frames");
        tickFrames(s, arg.get<double>(), at);
    } else if (kind == "seconds") {
        tickFrames(s, framesOf(arg, at), at);
    } else if (kind == "call") {
        engine::Call call;
        try {
            call = s.content.parseCall(arg, at);
        } catch (const engine::ContentError& e) {
            throw ScenarioError(e.what());
        }
        objectAt(s, "@" + call.target, at);
        if (!call.invoke(s.world)) fail(at, "\"" + call.target + "\" has no " + call.describe());
    } else if (kind == "type") {
        if (!arg.is_string()) fail(at, "expected the text to type into the focused field");
        s.world.input().typeText(arg.get<std::string>());
        tickFrames(s, 1, at);
    } else if (kind == "save") {
        applySave(s, arg);
    } else if (kind == "touch") {
        runTouch(s, arg, at);
    } else if (kind == "tap") {
        if (!arg.is_object()) fail(at, "expected {\"world\" or \"screen\": [x, y]}");
        s.world.input().tap(screenPoint(s, arg, at), touchId(arg, at));
        tickFrames(s, 2, at);
    } else if (kind == "press" || kind == "release" || kind == "click") {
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
        const engine::Vec2 to = vecOf(arg["to"], at + ".to").xy();
        auto& input = s.world.input();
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
        s.world.pool().spawn(name, pos);
    } else if (kind == "until") {
        if (!arg.is_object() || !arg.contains("scene") || !arg["scene"].is_string())
            fail(at, "expected {\"scene\": \"Name\", \"maxSeconds\": 300}");
        const std::string scene = arg["scene"].get<std::string>();
        if (!s.content.sceneExists(scene)) fail(at, "no scene \"" + scene + "\"");
        const std::string limitAt = at + ".maxSeconds";
        const long limit = allowFrames(s, framesOf(arg.value("maxSeconds", nlohmann::json(300)), limitAt), limitAt);
        long n = 0;
        while (s.world.activeSceneName() != scene) {
            if (n++ >= limit) fail(at, "scene \"" + scene + "\" not reached");
            tickFrames(s, 1, at);
        }
    } else if (kind == "snapshot") {
        s.snapshots.push_back(snapshot(s, arg, at));
    } else {
        fail(at, "unknown step");
    }
}

// Rounded so that dumps compare across builds.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

nlohmann::json dumpObjects(const engine::World& world) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        const engine::Vec3 p = o->transform().position();
        out.push_back({{"name", o->path()}, {"tag", o->tag()}, {"position", {rounded(p.x), rounded(p.y), rounded(p.z)}}});
    }
    return out;
}

nlohmann::json dumpCues(const engine::RecordingAudio& audio) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& play : audio.plays()) out.push_back({{"frame", play.frame}, {"player", play.player}, {"cue", play.cue}});
    return out;
}

nlohmann::json dumpSave(const engine::KeyValueStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& key : store.keys()) {
        const std::string str = store.getString(key);
        out[key] = str.empty() ? nlohmann::json(store.getInt(key)) : nlohmann::json(str);
    }
    return out;
}

nlohmann::json dumpShared(const Session& s) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& shared : s.share.shared())
        out.push_back({{"text", shared.text}, {"link", shared.link}, {"image", shared.image.string()}});
    return out;
}

nlohmann::json dump(Session& s, const nlohmann::json& sections) {
    nlohmann::json out{{"scene", s.world.activeSceneName()},
                       {"frame", s.world.time().frameCount()},
                       {"time", rounded(s.world.time().time())},
                       {"timeScale", s.world.time().timeScale()}};
    if (!s.snapshots.empty()) out["snapshots"] = s.snapshots;
    if (!sections.is_array()) fail("dump", "expected an array of section names");
    for (const auto& section : sections) {
        const std::string name = section.is_string() ? section.get<std::string>() : "";
        if (name == "save") out["save"] = dumpSave(s.store);
        else if (name == "statics") out["statics"] = engine::StaticRegistry::instance().dump();
        else if (name == "log") out["log"] = engine::Log::lines();
        else if (name == "objects") out["objects"] = dumpObjects(s.world);
        else if (name == "analytics") out["analytics"] = s.analytics.dump();
        else if (name == "cues") out["cues"] = dumpCues(s.audio);
        else if (name == "ads") out["ads"] = s.ads.calls();
        else if (name == "backend") out["backend"] = s.backend.dump();
        else if (name == "shared") out["shared"] = dumpShared(s);
        else fail("dump", "unknown section \"" + section.dump() + "\"");
    }
    return out;
}

}  // namespace

ScenarioRunner::ScenarioRunner(std::filesystem::path contentDir, long maxFrames)
    : contentDir_(std::move(contentDir)), maxFrames_(maxFrames) {}

nlohmann::json ScenarioRunner::parse(const std::string& text) {
    try {
        return platform::BoundedJson::parse(text);
    } catch (const platform::BoundedJson::Error& e) {
        throw ScenarioError(e.what());
    }
}

nlohmann::json ScenarioRunner::run(const nlohmann::json& scenario) {
    if (!scenario.is_object()) fail("scenario", "expected a JSON object");
    static const std::set<std::string> keys{"scene", "seed", "today", "statics", "save", "ads", "backend", "accountIds", "steps", "dump"};
    for (const auto& [key, value] : scenario.items())
        if (!keys.count(key)) fail(key, "unknown key");
    if (!scenario.contains("scene") || !scenario["scene"].is_string()) fail("scene", "expected a scene name");

    game::registerEverything();
    engine::StaticRegistry::instance().resetAll();
    engine::Log::clear();
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(contentDir_, scenario.value("ads", nlohmann::json::object()),
                                            scenario.value("backend", nlohmann::json::object()), maxFrames_);
    } catch (const std::invalid_argument& e) {
        fail("ads or backend", e.what());
    }
    Session& s = *session;
    const std::string scene = scenario["scene"].get<std::string>();
    if (!s.content.sceneExists(scene)) fail("scene", "no scene \"" + scene + "\"");
    if (scenario.contains("seed")) {
        if (!scenario["seed"].is_number_unsigned()) fail("seed", "expected a whole number");
        s.world.random().seed(scenario["seed"].get<std::uint64_t>());
    }
    if (scenario.contains("today")) {
        const auto& today = scenario["today"];
        if (!today.is_number_integer() || today.get<std::int64_t>() < 10000101 || today.get<std::int64_t>() > 99991231)
            fail("today", "expected a date as yyyymmdd, e.g. 20261225");
        s.calendar.day = today.get<std::int32_t>();
    }
    if (scenario.contains("save")) applySave(s, scenario["save"]);
    if (scenario.contains("statics")) applyStatics(scenario["statics"]);
    if (scenario.contains("accountIds")) applyAccountIds(s, scenario["accountIds"]);
    try {
        s.world.loadSceneNow(scene);
        const auto& steps = scenario.value("steps", nlohmann::json::array());
        if (!steps.is_array()) fail("steps", "expected an array");
        for (std::size_t i = 0; i < steps.size(); ++i) runStep(s, steps[i], "steps[" + std::to_string(i) + "]");
    } catch (const engine::ContentError& e) {
        throw ScenarioError(std::string("content: ") + e.what());
    }
    return dump(s, scenario.value("dump", nlohmann::json::array()));
}

}  // namespace sim
