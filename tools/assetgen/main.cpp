// pokotama-assetgen: makes the game's pictures and sounds from the recipes under content/.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <thread>

#include "tools/assetgen/AssetGenerator.hpp"

// Reads the options, runs the generator once and reports the counts. Exceptions from the run end
// as a message on stderr and exit status 1, so a calling build can tell that it failed.
int main(int argc, char** argv) {
    CLI::App app{"Builds sprites (PNG), sounds (WAV) and catalog.json from content/art and content/sounds"};
    std::string content = "content";
    std::string out = "assets";
    // hardware_concurrency may return 0 when the count is unknown; at least one thread is kept.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    app.add_option("--content", content, "The content folder holding art/ and sounds/")->check(CLI::ExistingDirectory);
    app.add_option("--out", out, "Where assets are written");
    app.add_option("--jobs", jobs, "Threads to render with")->check(CLI::Range(1u, 64u));
    // Returns from main by itself on bad options or --help, before the generator is created.
    CLI11_PARSE(app, argc, argv);

    try {
        const auto report = assetgen::AssetGenerator(content, out).run(jobs);
        std::cout << "pokotama-assetgen: " << report.sprites << " sprites, " << report.sounds << " sounds, "
                  << report.written << " files written to " << out << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "pokotama-assetgen: " << e.what() << "\n";
        return 1;
    }
}
