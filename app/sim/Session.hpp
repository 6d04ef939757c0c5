#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/BackButton.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/GameConfig.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/ReplayRecorder.hpp"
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
#include "platform/services/backend/RecordingBackend.hpp"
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

// Everything one headless run (a scenario, a replay, the bot) runs in: the world on recording
// audio, an in-memory store, memory analytics, the scripted ads and backend and logging stand-ins.
struct Session {
    Session(const std::filesystem::path& contentDir, const nlohmann::json& adScript, const nlohmann::json& backendScript,
            long maxFrames)
        : config(engine::GameConfig::load(contentDir / "config.json")),
          framesLeft(maxFrames),
          maxFrames(maxFrames),
          audio(engine::CueSheet::load(contentDir / "audio" / "cues.json")),
          content(contentDir),
          backButton(config.backButton, content),
          analytics([this] { return world.time().frameCount(); }),
          ads([this](std::function<void()> fn) { world.post(std::move(fn)); }, adScript),
          backend(backendScript, [this](std::function<void()> fn) { world.post(std::move(fn)); }),
          capture([this](std::function<void()> fn) { world.post(std::move(fn)); }),
          web(config.webAddresses) {
        content.install(world);
        world.input().setBackHandler([this] { backButton.press(world); });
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
    engine::GameConfig config;
    long framesLeft;
    const long maxFrames;
    engine::RecordingAudio audio;  // outlives the world, whose cue players call it as they go
    engine::World world;
    engine::ContentLibrary content;
    engine::BackButton backButton;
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

    // From now on each stay in sortieScene is recorded as a replay into the folder, the backend's
    // answers included; the one in progress is written by recorder->finish() or the next scene.
    void recordSorties(const std::filesystem::path& folder, const std::string& sortieScene, const std::string& contentFingerprint);
    // Declared after the world and the backend, so they let go of them first.
    std::optional<engine::ReplayRecorder> recorder;
    std::optional<services::RecordingBackend> recordingBackend;

    // The scene, frame, time and time scale, and the named sections ("save", "statics", "log",
    // "objects", "analytics", "cues", "ads", "backend", "shared"); throws ScenarioError for another.
    nlohmann::json dump(const nlohmann::json& sections);
};

}  // namespace sim
