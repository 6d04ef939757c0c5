/*
 * Runs the built game as a separate process on three broken replay files and judges it from
 * outside: by how it ends, whether its data folder exists and what it printed. Each case has its
 * own replay, data folder and log, named after the case, so nothing one run leaves behind can
 * decide the result of another.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "window/TestFolder.hpp"

namespace {

namespace fs = std::filesystem;

// A replay the game cannot show is refused before it opens anything: no window, and the data
// folder is not even made.
TEST(GameReplay, ABadFileIsRefusedWithNothingWritten) {
    const fs::path dir = window_tests::testFolder();
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"truncated", "{\"check\":\"12\",\"clock\":{\"fixedAccu", "damaged or truncated"},
        {"not-a-replay", "{\"scores\": [1, 2]}", "not a replay file"},
        {"damaged", "{\"check\":\"0\",\"format\":\"pokotama-replay\",\"game\":\"x\"}", "damaged replay"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / (std::string(c.name) + ".json");
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the game opens it.
        std::ofstream(file) << c.text;
        const fs::path data = dir / (std::string(c.name) + "-data");
        const fs::path log = dir / (std::string(c.name) + ".log");
        const std::string cmd = "env ASAN_OPTIONS=detect_leaks=0 '" + std::string(POKOTAMA_GAME_BINARY) + "' --data '" +
                                data.string() + "' --content '" + POKOTAMA_SOURCE_DIR + "/content' --replay '" +
                                file.string() + "' >'" + log.string() + "' 2>&1";
        // A crash or a binary that does not start also gives a non-zero status; the message looked
        // for in the log below is what tells a refusal from those.
        EXPECT_NE(std::system(cmd.c_str()), 0) << c.name;
        EXPECT_FALSE(fs::exists(data)) << c.name;
        std::ifstream in(log);
        const std::string said((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(said.find(c.message), std::string::npos) << c.name << ": " << said;
    }
}

}  // namespace
