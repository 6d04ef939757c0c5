// Runs a scenario headless and prints its dump as one JSON object, or plays a recorded sortie
// to its end and prints where it ended.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "boot/GameSetup.hpp"
#include "platform/engine/Replay.hpp"
#ifdef POKOTAMA_DEV_TOOLS
#include "debug/DebugRegistration.hpp"
#endif
#include "sim/ReplayRunner.hpp"
#include "sim/ScenarioRunner.hpp"

namespace {

// The dump is printed only after the whole replay has run, so a failure leaves stdout empty and
// puts its reason on stderr.
int playReplay(const std::string& contentDir, const std::string& replayPath) {
    try {
        const nlohmann::json out = sim::ReplayRunner(contentDir).run(replayPath);
        std::cout << out.dump(2) << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

// Exit code 1 means that a run failed, 2 that there was no scenario to run or its file could not
// be opened.
int main(int argc, char** argv) {
    CLI::App app{"pokotama-sim: runs a game scenario headless and prints a JSON dump"};
    std::string contentDir = POKOTAMA_DEFAULT_CONTENT_DIR;
    std::string scenarioPath;
    std::string replayPath;
    std::string dataDir;
    app.add_option("--content", contentDir, "the content folder");
    auto* replay = app.add_option("--replay", replayPath, "play this recorded sortie instead of a scenario");
    app.add_option("--data", dataDir, "record the scenario's sorties into this folder's replays/");
    // Giving both a scenario and --replay is a parse error; giving neither passes the parse and is
    // caught by hand further down.
    app.add_option("scenario", scenarioPath, "the scenario file")->excludes(replay);
    CLI11_PARSE(app, argc, argv);
    game::registerEverything();
#ifdef POKOTAMA_DEV_TOOLS
    game::registerDebugTools();  // scenarios may put the development overlay in a scene
#endif
    // Comes before the check for a scenario, which a replay does not need. --data has no effect on
    // this path.
    if (!replayPath.empty()) return playReplay(contentDir, replayPath);
    if (scenarioPath.empty()) {
        std::cerr << "a scenario file or --replay FILE is required\n";
        return 2;
    }

    std::ifstream in(scenarioPath);
    if (!in) {
        std::cerr << scenarioPath << ": cannot read the scenario\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json scenario = sim::ScenarioRunner::parse(text.str());
        // An empty path tells the runner not to record; `--data out` records into out/replays.
        const std::filesystem::path replays = dataDir.empty() ? std::filesystem::path{} : std::filesystem::path(dataDir) / "replays";
        // The default frame limit is passed only to reach the third parameter.
        const nlohmann::json out = sim::ScenarioRunner(contentDir, sim::ScenarioRunner::kMaxFrames, replays).run(scenario);
        std::cout << out.dump(2) << "\n";
    } catch (const std::exception& e) {
        std::cerr << scenarioPath << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
