/*
 * Reports a headless run as JSON and can put a replay recorder between the world and the scripted
 * backend. A dump starts from the world's scene and clock, then adds the sections asked for, with
 * small helpers turning objects, cues and shares into arrays. Most sections read the session's own
 * members, but the statics and the log come from process-wide state that no single session owns.
 */
#include "sim/Session.hpp"

#include <cmath>

#include "platform/engine/Camera.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Replay.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "sim/ScenarioRunner.hpp"

namespace sim {

void Session::recordSorties(const std::filesystem::path& folder, const std::string& sortieScene, const std::string& contentFingerprint) {
    recorder.emplace(world, sortieScene, folder, contentFingerprint);
    // The wrapper takes a reference to the recorder, so the recorder has to be built first.
    recordingBackend.emplace(backend, world, *recorder);
    // Takes the place of the scripted backend the constructor provided under the same interface.
    world.provide<services::Backend>(&*recordingBackend);
}

namespace {

// Rounded so that dumps compare across builds.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

nlohmann::json dumpObjects(const engine::World& world) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& o : world.objects()) {
        // Inactive objects are left out, so a missing entry doesn't mean the object is gone.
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


nlohmann::json dumpShared(const Session& s) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& shared : s.share.shared())
        out.push_back({{"text", shared.text}, {"link", shared.link}, {"image", shared.image.string()}});
    return out;
}

}  // namespace

nlohmann::json Session::dump(const nlohmann::json& sections) {
    Session& s = *this;
    nlohmann::json out{{"scene", s.world.activeSceneName()},
                       {"frame", s.world.time().frameCount()},
                       {"time", rounded(s.world.time().time())},
                       {"timeScale", s.world.time().timeScale()}};
    // The key is absent when no snapshot was taken.
    if (!s.snapshots.empty()) out["snapshots"] = s.snapshots;
    // An empty array is fine and gives just the header fields; null is refused.
    if (!sections.is_array()) throw ScenarioError("dump: expected an array of section names");
    for (const auto& section : sections) {
        // A non-string entry becomes an empty name, matches no section and ends in the throw
        // below: 7 is reported as unknown section "7". A repeated name just overwrites its own
        // key.
        const std::string name = section.is_string() ? section.get<std::string>() : "";
        if (name == "save") out["save"] = engine::Replay::saveOf(s.store);
        else if (name == "statics") out["statics"] = engine::StaticRegistry::instance().dump();
        else if (name == "log") out["log"] = engine::Log::lines();
        else if (name == "objects") out["objects"] = dumpObjects(s.world);
        else if (name == "analytics") out["analytics"] = s.analytics.dump();
        else if (name == "cues") out["cues"] = dumpCues(s.audio);
        else if (name == "ads") out["ads"] = s.ads.calls();
        else if (name == "backend") out["backend"] = s.backend.dump();
        else if (name == "shared") out["shared"] = dumpShared(s);
        else throw ScenarioError("dump: unknown section \"" + section.dump() + "\"");
    }
    return out;
}


}  // namespace sim
