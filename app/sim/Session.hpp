#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "platform/services/FixedSecretSource.hpp"
#include "platform/services/MemoryAnalytics.hpp"
#include "platform/services/ScriptedAdService.hpp"
#include "platform/services/backend/ScriptedBackend.hpp"

namespace sim {

constexpr float kFrame = 1.0f / 60.0f;

// Everything one headless run (a scenario, a replay) runs in: the world on recording audio, an
// in-memory store, memory analytics and the scripted ads and backend.
struct Session {
    // A scenario runs at most maxFrames frames in all (its steps count them down in framesLeft).
    Session(const std::filesystem::path& contentDir, const nlohmann::json& adScript, const nlohmann::json& backendScript,
            long maxFrames)
        : framesLeft(maxFrames),
          maxFrames(maxFrames),
          audio(engine::CueSheet::load(contentDir / "audio" / "cues.json")),
          content(contentDir),
          analytics([this] { return world.time().frameCount(); }),
          ads([this](std::function<void()> fn) { world.post(std::move(fn)); }, adScript),
          backend(backendScript, [this](std::function<void()> fn) { world.post(std::move(fn)); }) {
        content.install(world);
        content.setCueNames(audio.sheet().names());
        world.provide<engine::AudioEngine>(&audio);
        world.provide<engine::KeyValueStore>(&store);
        world.provide<services::Analytics>(&analytics);
        world.provide<services::AdService>(&ads);
        world.provide<services::Backend>(&backend);
        world.provide<services::SecretSource>(&secrets);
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
    // What the "snapshot" steps saw, in order.
    nlohmann::json snapshots = nlohmann::json::array();
    services::FixedSecretSource secrets{{}};
    // The scene, frame, time and time scale, and the named sections ("save", "statics", "log",
    // "objects", "analytics", "cues", "ads", "backend"); throws ScenarioError for another name.
    nlohmann::json dump(const nlohmann::json& sections);
};

}  // namespace sim
