/*
 * Renders all recipes to encoded files on several threads and writes the catalog that describes
 * them. run() loads both books, makes one task per sprite or sound and hands the tasks to
 * runAll(). The tasks share the read-only books, an atomic count of written files and, for sounds,
 * the catalog behind a mutex. Stale files go and the catalog is written only after all tasks have
 * succeeded, so a failed task leaves both steps undone.
 */
#include "tools/assetgen/AssetGenerator.hpp"

#include <atomic>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tools/assetgen/ArtBook.hpp"
#include "tools/assetgen/Catalog.hpp"
#include "tools/assetgen/PngEncoder.hpp"
#include "tools/assetgen/SoundBook.hpp"
#include "tools/assetgen/VorbisEncoder.hpp"
#include "tools/assetgen/WavEncoder.hpp"

namespace assetgen {

namespace {

// Songs are long and heard under effects; this keeps them small with little to hear.
constexpr float kMusicQuality = 0.1f;

// Returns true when the file was (re)written.
bool writeIfChanged(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    {
        // The inner scope closes the old file before it is replaced, which Windows needs for the
        // rename. A file that cannot be opened counts as changed.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return false;
        }
    }
    std::filesystem::create_directories(path.parent_path());
    // Writing beside the target and renaming keeps a half-written file from taking the real name.
    // A ".part" left under sprites or sounds by an interrupted run is in no list of made files, so
    // removeStale() clears it later.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error(temporary.string() + ": cannot be written");
    }
    std::filesystem::rename(temporary, path);
    return true;
}

// Runs the tasks on up to jobs threads; the first failure is rethrown once all have stopped.
void runAll(const std::vector<std::function<void()>>& tasks, unsigned jobs) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
        // Each fetch of next gives an index to just one thread; an index past the end sends that
        // thread home.
        for (size_t i = next++; i < tasks.size(); i = next++) {
            try {
                tasks[i]();
            } catch (...) {
                std::lock_guard<std::mutex> guard(failureLock);
                if (!failure) failure = std::current_exception();
                // Moves the counter to the end so that no new task starts. Tasks already running
                // still finish, and a later failure is dropped in favour of the first.
                next = tasks.size();
            }
        }
    };
    std::vector<std::thread> threads;
    // The calling thread works too, so 4 jobs start 3 threads, and 0 or 1 start none.
    for (unsigned t = 1; t < std::max(1u, jobs); ++t) threads.emplace_back(worker);
    worker();
    // The join has to come before the function returns, as the workers use its locals by
    // reference. It also makes reading failure without the lock correct.
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

// Pictures and sounds no recipe makes any more (an older build's) go, so the folder holds only
// what the catalog lists.
void removeStale(const std::filesystem::path& outDir, const std::set<std::string>& made) {
    for (const char* folder : {"sprites", "sounds"}) {
        if (!std::filesystem::is_directory(outDir / folder)) continue;
        // Paths are gathered first because deleting while the iterator walks the folder gives
        // unspecified results. The generic form uses forward slashes, matching the names run() put
        // in the set.
        std::vector<std::filesystem::path> stale;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(outDir / folder))
            if (entry.is_regular_file() && !made.count(entry.path().lexically_relative(outDir).generic_string()))
                stale.push_back(entry.path());
        for (const auto& path : stale) std::filesystem::remove(path);
    }
}

}  // namespace

std::string AssetGenerator::soundFileName(const std::string& name, bool music) {
    return "sounds/" + name + (music ? ".ogg" : ".wav");
}

std::vector<std::uint8_t> AssetGenerator::encodeSound(const std::vector<float>& samples, bool music) {
    return music ? VorbisEncoder::encode(samples, SampleBuffer::kSampleRate, kMusicQuality)
                 : WavEncoder::encode(samples, SampleBuffer::kSampleRate);
}

AssetGenerator::Report AssetGenerator::run(unsigned jobs) const {
    // Both books load before anything is written, so a mistake found while loading leaves the
    // output folder as it was.
    const ArtBook art = ArtBook::load(contentDir_ / "art");
    const SoundBook sounds = SoundBook::load(contentDir_ / "sounds");

    Catalog catalog;
    std::set<std::string> made;
    std::atomic<int> written{0};
    std::vector<std::function<void()>> tasks;
    for (const std::string& name : art.spriteNames()) {
        const SpriteInfo info = art.info(name);
        const std::string file = "sprites/" + name + ".png";
        catalog.addSprite(info, file);
        made.insert(file);
        // The loop's own values are copied into the task, which runs after the loop has ended; the
        // books, counter and catalog outlive runAll() and are taken by reference.
        tasks.push_back([&, name, file, info] {
            const Image image = art.render(name);
            const std::vector<std::uint8_t> rgba = image.toRgba8(info.wrapX);
            if (writeIfChanged(outDir_ / file, PngEncoder::encode(image.width(), image.height(), rgba))) ++written;
        });
    }
    // A sound's length is known only after rendering, so its catalog entry is added from a worker.
    // The order of finishing does not show in the output, because nlohmann::json sorts object
    // keys.
    std::mutex catalogLock;
    for (const std::string& name : sounds.soundNames()) {
        const bool music = sounds.isMusic(name);
        const std::string file = soundFileName(name, music);
        made.insert(file);
        tasks.push_back([&, name, music, file] {
            const SampleBuffer samples = sounds.render(name);
            if (writeIfChanged(outDir_ / file, encodeSound(samples.samples(), music))) ++written;
            std::lock_guard<std::mutex> guard(catalogLock);
            catalog.addSound(name, file, samples.size(), SampleBuffer::kSampleRate, samples.circular());
        });
    }
    runAll(tasks, jobs);
    removeStale(outDir_, made);

    const std::string text = catalog.json().dump(1) + "\n";
    if (writeIfChanged(outDir_ / "catalog.json", std::vector<std::uint8_t>(text.begin(), text.end()))) ++written;
    // The written count includes catalog.json, so it can exceed sprites and sounds together by
    // one.
    return {static_cast<int>(art.spriteNames().size()), static_cast<int>(sounds.soundNames().size()), written.load()};
}

}  // namespace assetgen
