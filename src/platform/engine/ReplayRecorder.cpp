/*
 * Follows the world through its scene, tick and input observers and turns each stay in the sortie
 * scene into a replay file. A scene change first finishes the recording in progress, then begins a
 * new one if the scene is the sortie's. In between, the observers and noteBackend() append to
 * current_, and while it is empty they drop what they get.
 */
#include "platform/engine/ReplayRecorder.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"

namespace engine {
namespace {

// The number of a file named "sortie-NNNNNN.json", or -1 for any other name.
long numberOf(std::string_view name) {
    constexpr std::string_view kPrefix = "sortie-", kSuffix = ".json";
    constexpr std::size_t kDigits = 6;
    // The exact length also rules out a leftover "sortie-000042.json.part", so a half-written file
    // is neither counted nor pruned.
    if (name.size() != kPrefix.size() + kDigits + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return -1;
    long number = 0;
    for (char c : name.substr(kPrefix.size(), kDigits)) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The numbers of the replay files in a folder, oldest first.
std::vector<long> numbered(const std::filesystem::path& folder) {
    std::vector<long> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (const long number = numberOf(entry.path().filename().string()); number >= 0) out.push_back(number);
    std::sort(out.begin(), out.end());
    return out;
}

std::filesystem::path fileOf(const std::filesystem::path& folder, long number) {
    char name[32];
    std::snprintf(name, sizeof name, "sortie-%06ld.json", number % 1000000);
    return folder / name;
}

}  // namespace

ReplayRecorder::ReplayRecorder(World& world, std::string sortieScene, std::filesystem::path folder, std::string content)
    : world_(world), sortieScene_(std::move(sortieScene)), folder_(std::move(folder)), content_(std::move(content)) {
    world_.setSceneObserver([this](const std::string& scene) { sceneBuilding(scene); });
    world_.setTickObserver([this](float dt) {
        if (current_) current_->frameTimes.push_back(dt);
    });
    // The stamp is the number of frame times so far: after three it is 3, and ReplayPlayer reports
    // the event just before it ticks with frameTimes[3].
    world_.input().setObserver([this](const Input::RawEvent& e) {
        if (current_) current_->events.push_back({static_cast<std::int64_t>(current_->frameTimes.size()), e});
    });
}

// The observers capture this, so they must be cleared before it goes. A sortie in progress is not
// written here; finish() has to be called first.
ReplayRecorder::~ReplayRecorder() {
    world_.setSceneObserver(nullptr);
    world_.setTickObserver(nullptr);
    world_.input().setObserver(nullptr);
}

void ReplayRecorder::sceneBuilding(const std::string& scene) {
    finish();
    if (scene == sortieScene_) begin();
}

void ReplayRecorder::noteBackend(nlohmann::json answer) {
    if (current_) current_->backend.push_back(std::move(answer));
}

void ReplayRecorder::begin() {
    ++sortie_;
    Replay r;
    r.content = content_;
    r.scene = sortieScene_;
    r.random = world_.random().state();
    const Time& t = world_.time();
    r.time = t.time();
    r.unscaledTime = t.unscaledTime();
    r.frame = t.frameCount();
    r.timeScale = t.timeScale();
    r.fixedAccumulator = world_.fixedAccumulator();
    r.statics = StaticRegistry::instance().dump();
    if (const auto* store = world_.service<KeyValueStore>()) r.save = Replay::saveOf(*store);
    current_ = std::move(r);
}

void ReplayRecorder::finish() {
    if (!current_) return;
    const Replay r = std::move(*current_);
    // Emptied before the write, so a failed write drops the sortie and a second finish() does
    // nothing.
    current_.reset();
    try {
        std::filesystem::create_directories(folder_);
        const std::filesystem::path file = nextFile();
        r.write(file);
        lastFile_ = file;
        prune();
    } catch (const std::exception& e) {
        // A replay is a convenience: the sortie itself is saved already.
        Log::error(std::string("[Replay] ") + e.what());
    }
}

std::filesystem::path ReplayRecorder::nextFile() const {
    const auto numbers = numbered(folder_);
    // The highest number decides, not the number of files: when pruning has left 3 to 12, the next
    // is 13.
    return fileOf(folder_, numbers.empty() ? 1 : numbers.back() + 1);
}

void ReplayRecorder::prune() const {
    const auto numbers = numbered(folder_);
    std::error_code ec;
    // The sum on the left avoids an unsigned underflow with fewer than kKept files. With 12 files
    // and kKept at 10, indexes 0 and 1, the oldest, go.
    for (std::size_t i = 0; i + kKept < numbers.size(); ++i) std::filesystem::remove(fileOf(folder_, numbers[i]), ec);
}

}  // namespace engine
