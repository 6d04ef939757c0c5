#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/Replay.hpp"

namespace engine {

class World;

// Records every stay of the world in the sortie scene (from the scene's build to the next scene
// load) as a replay file in a folder, and keeps only the newest kKept files there. The input
// comes from the world; backend answers from whoever passes the backend's calls on.
class ReplayRecorder {
public:
    static constexpr int kKept = 10;

    ReplayRecorder(World& world, std::string sortieScene, std::filesystem::path folder, std::string content);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Writes the sortie in progress, if any (the program ends in the middle of one).
    void finish();
    // Whether a sortie is being recorded now; each one begun has the next number.
    bool recording() const { return current_.has_value(); }
    long sortie() const { return sortie_; }
    // Keeps a backend answer with the sortie being recorded (nothing outside one).
    void noteBackend(nlohmann::json answer);
    // The file the last finished sortie went to; empty before the first.
    const std::filesystem::path& lastFile() const { return lastFile_; }

private:
    void sceneBuilding(const std::string& scene);
    void begin();
    std::filesystem::path nextFile() const;
    void prune() const;

    World& world_;
    std::string sortieScene_;
    std::filesystem::path folder_;
    std::string content_;
    std::optional<Replay> current_;
    long sortie_ = 0;
    std::filesystem::path lastFile_;
};

}  // namespace engine
