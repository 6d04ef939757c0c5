// The scenario reader and runner on the game's content, a scenario allowed a few seconds of
// frames. A scenario may fail only with a ScenarioError.
#include <cstdint>
#include <string>

#include "sim/ScenarioRunner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr long kFrames = 120;
    try {
        const auto scenario = sim::ScenarioRunner::parse(std::string(reinterpret_cast<const char*>(data), size));
        sim::ScenarioRunner(POKOTAMA_SOURCE_DIR "/content", kFrames).run(scenario);
    } catch (const sim::ScenarioError&) {
    }
    return 0;
}
