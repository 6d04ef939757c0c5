#pragma once
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "platform/services/DataFolder.hpp"
#include "platform/services/FixedSecretSource.hpp"
#include "platform/services/LoggingClipboard.hpp"
#include "platform/services/LoggingScreenCapture.hpp"
#include "platform/services/LoggingShare.hpp"
#include "platform/services/LoggingUrlOpener.hpp"
#include "platform/services/MemoryAnalytics.hpp"
#include "platform/services/ScriptedAdService.hpp"
#include "platform/services/WebAddresses.hpp"
#include "platform/services/backend/ScriptedBackend.hpp"
#include "state/LocalCalendar.hpp"

namespace sim {

constexpr float kFrame = 1.0f / 60.0f;

// The day a scenario says it is ("today": 20261225), so daily rules run the same on every date.
class ScenarioCalendar : public game::LocalCalendar {
public:
    std::int32_t day = game::LocalCalendar::dateNumber(2026, 12, 25);
    std::int32_t today() const override { return day; }
};

// The web addresses of the content's config.json, as the window reads them.
inline services::WebAddresses webAddressesOf(const std::filesystem::path& contentDir) {
    std::map<std::string, std::string> addresses;
    std::ifstream in(contentDir / "config.json");
    const nlohmann::json config = nlohmann::json::parse(in, nullptr, false, true);
    if (config.is_object() && config.contains("webAddresses") && config["webAddresses"].is_object())
        for (const auto& [name, address] : config["webAddresses"].items())
            if (address.is_string()) addresses[name] = address.get<std::string>();
    return services::WebAddresses(std::move(addresses));
}

// Everything one headless run (a scenario, a replay, the bot) runs in: the world on recording
// audio, an in-memory store, memory analytics, the scripted ads and backend and logging stand-ins.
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

    // The scene, frame, time and time scale, and the named sections ("save", "statics", "log",
    // "objects", "analytics", "cues", "ads", "backend", "shared"); throws ScenarioError for another.
    nlohmann::json dump(const nlohmann::json& sections);
};

}  // namespace sim
