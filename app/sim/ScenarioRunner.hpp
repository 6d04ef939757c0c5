#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace sim {

// A scenario that cannot run: the message says what and where ("steps[3].call: …").
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a scenario headless at exactly 1/60 s a frame and returns its dump. A scenario runs at
// most maxFrames frames in all; a step that would run past them is refused before it starts.
// With a replay folder, each sortie the scenario plays is recorded there.
class ScenarioRunner {
public:
    static constexpr long kMaxFrames = 60L * 60 * 60;  // an hour of play

    explicit ScenarioRunner(std::filesystem::path contentDir, long maxFrames = kMaxFrames, std::filesystem::path replayDir = {});
    nlohmann::json run(const nlohmann::json& scenario);
    // Reads scenario text; a ScenarioError says what is wrong with it.
    static nlohmann::json parse(const std::string& text);

private:
    std::filesystem::path contentDir_;
    long maxFrames_;
    std::filesystem::path replayDir_;
};

}  // namespace sim
