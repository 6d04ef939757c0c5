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

// Runs a scenario headless at exactly 1/60 s a frame and returns its dump. With a replay folder,
// each sortie the scenario plays is recorded there.
class ScenarioRunner {
public:
    explicit ScenarioRunner(std::filesystem::path contentDir, std::filesystem::path replayDir = {});
    nlohmann::json run(const nlohmann::json& scenario);

private:
    std::filesystem::path contentDir_;
    std::filesystem::path replayDir_;
};

}  // namespace sim
