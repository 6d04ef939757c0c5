// Runs a scenario headless and prints its dump as one JSON object.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "sim/ScenarioRunner.hpp"

int main(int argc, char** argv) {
    CLI::App app{"pokotama-sim: runs a game scenario headless and prints a JSON dump"};
    std::string contentDir = POKOTAMA_DEFAULT_CONTENT_DIR;
    std::string scenarioPath;
    app.add_option("--content", contentDir, "the content folder");
    app.add_option("scenario", scenarioPath, "the scenario file")->required();
    CLI11_PARSE(app, argc, argv);

    std::ifstream in(scenarioPath);
    if (!in) {
        std::cerr << scenarioPath << ": cannot read the scenario\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json scenario = sim::ScenarioRunner::parse(text.str());
        const nlohmann::json out = sim::ScenarioRunner(contentDir).run(scenario);
        std::cout << out.dump(2) << "\n";
    } catch (const std::exception& e) {
        std::cerr << scenarioPath << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
