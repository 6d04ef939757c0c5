#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Input.hpp"
#include "platform/engine/KeyValueStore.hpp"

namespace engine {

// A replay file that cannot be played: damaged, truncated, or made by other content or another
// version. The message names the file and says which.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One recorded sortie: where the world stood when it began (random state, clocks, statics, save
// data) and every frame's time and raw input events after (touches, typing, the back key) and
// what the backend answered, enough to run it to the same end.
struct Replay {
    struct FrameEvent {
        std::int64_t frame;  // 0 = before the sortie's first tick
        Input::RawEvent event;
    };

    // The version a replay must carry to be played by this build.
    static std::string gameVersion();

    std::string game = gameVersion();
    std::string content;  // ContentFingerprint of the content it was played with
    std::string scene;
    std::string random;  // the generator's state at the start
    double time = 0, unscaledTime = 0, fixedAccumulator = 0;
    std::int64_t frame = 0;
    float timeScale = 1;
    nlohmann::json statics = nlohmann::json::object();
    nlohmann::json save = nlohmann::json::object();
    std::vector<float> frameTimes;
    std::vector<FrameEvent> events;
    // What the backend answered to the calls made in the sortie, in the order the answers came
    // (objects with at least a whole "call" number; the backend's stand-in reads the rest).
    nlohmann::json backend = nlohmann::json::array();

    // The save data as the sortie found it, and back into a store.
    static nlohmann::json saveOf(const KeyValueStore& store);
    void restoreSave(KeyValueStore& store) const;

    // Written whole or not at all (a temporary file renamed into place).
    void write(const std::filesystem::path& file) const;
    // Refuses (ReplayError) a file that is not a whole replay of this version and this content.
    static Replay read(const std::filesystem::path& file, const std::string& expectedContent);
};

}  // namespace engine
