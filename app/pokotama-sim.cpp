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
    nlohmann::json scenario;
    try {
        scenario = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        std::cerr << scenarioPath << ": not valid JSON: " << e.what() << "\n";
        return 1;
    }
    try {
        const nlohmann::json out = sim::ScenarioRunner(contentDir).run(scenario);
        std::cout << out.dump(2) << "\n";
    } catch (const std::exception& e) {
        std::cerr << scenarioPath << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
