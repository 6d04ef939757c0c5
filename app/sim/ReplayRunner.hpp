#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

namespace sim {

// Plays a recorded sortie headless to its end and returns the dump of where it ended (scene,
// clocks, statics, save data), the same dump a scenario asking for "statics" and "save" gives.
// Throws engine::ReplayError for a replay this build and content cannot play.
class ReplayRunner {
public:
    explicit ReplayRunner(std::filesystem::path contentDir);
    nlohmann::json run(const std::filesystem::path& replayFile);

private:
    std::filesystem::path contentDir_;
};

}  // namespace sim
