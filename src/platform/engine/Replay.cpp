/*
 * Turns a Replay into one line of JSON with a checksum, and back. Going out, body() lays out the
 * fields, with frame times and events packed into arrays, and write() adds the checksum and
 * renames a finished temporary file into place. Coming in, read() tests the format and the
 * checksum, then the version and the content, and only then decodes the rest.
 */
#include "platform/engine/Replay.hpp"

#include <fstream>
#include <sstream>

#include "platform/json/BoundedJson.hpp"

namespace engine {
namespace {

constexpr const char* kFormat = "pokotama-replay";
// It is part of gameVersion(), so a change to the layout in body() needs a new number here for
// read() to refuse the older files.
constexpr int kFormatRevision = 2;
constexpr std::int64_t kMostFrames = 4 * 60 * 60 * 60;  // four hours at 60 fps; more is a damaged count

// FNV-1a: enough to tell a damaged file from a whole one.
std::string checksum(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    // The hash relies on unsigned arithmetic wrapping modulo 2^64.
    for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    std::ostringstream out;
    out << std::hex << h;
    return out.str();
}

// Frame times run-length coded: a headless run is one pair, a window run a few hundred.
nlohmann::json encodeFrameTimes(const std::vector<float>& times) {
    nlohmann::json runs = nlohmann::json::array();
    for (const float dt : times) {
        // Equal neighbours only raise the last run's count: 0.5, 0.5, 0.25 becomes [[2, 0.5], [1,
        // 0.25]]. The comparison is exact, so the packing alters no frame time.
        if (!runs.empty() && runs.back()[1].get<float>() == dt) runs.back()[0] = runs.back()[0].get<std::int64_t>() + 1;
        else runs.push_back({1, dt});
    }
    return runs;
}

std::vector<float> decodeFrameTimes(const nlohmann::json& runs) {
    std::vector<float> times;
    for (const auto& run : runs) {
        const auto count = run.at(0).get<std::int64_t>();
        const auto dt = run.at(1).get<float>();
        // Subtracting from the limit, not adding to count, keeps a huge count from overflowing the
        // test, and the total is bounded before insert() allocates: with 863999 frames held, a run
        // of 2 is refused. !(dt >= 0) also catches NaN, which dt < 0 would let through.
        if (count < 1 || count > kMostFrames - static_cast<std::int64_t>(times.size()) || !(dt >= 0)) throw std::invalid_argument("a frame time run is out of range");
        times.insert(times.end(), static_cast<std::size_t>(count), dt);
    }
    return times;
}

nlohmann::json encodeEvents(const std::vector<Replay::FrameEvent>& events) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& [frame, e] : events) {
        nlohmann::json entry = {frame, e.id, static_cast<int>(e.kind), e.screen.x, e.screen.y};
        // Text is a sixth item only when there is some; decodeEvents() tells the two forms apart
        // by size.
        if (!e.text.empty()) entry.push_back(e.text);
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<Replay::FrameEvent> decodeEvents(const nlohmann::json& list, std::size_t frames) {
    std::vector<Replay::FrameEvent> events;
    for (const auto& e : list) {
        const auto frame = e.at(0).get<std::int64_t>();
        const int kind = e.at(2).get<int>();
        // frame == frames is allowed: input reported after the last recorded tick carries that
        // number.
        if (frame < 0 || static_cast<std::size_t>(frame) > frames) throw std::invalid_argument("an event lies outside the frames");
        if (kind < 0 || kind > static_cast<int>(Input::RawKind::Back)) throw std::invalid_argument("an event has no known kind");
        if (e.size() > 6) throw std::invalid_argument("an event has more than its fields");
        events.push_back({frame,
                          {e.at(1).get<int>(), static_cast<Input::RawKind>(kind), {e.at(3).get<float>(), e.at(4).get<float>()},
                           e.size() > 5 ? e.at(5).get<std::string>() : std::string()}});
    }
    return events;
}

nlohmann::json body(const Replay& r) {
    return {{"format", kFormat},
            {"game", r.game},
            {"content", r.content},
            {"scene", r.scene},
            {"random", r.random},
            {"clock",
             {{"time", r.time},
              {"unscaledTime", r.unscaledTime},
              {"fixedAccumulator", r.fixedAccumulator},
              {"frame", r.frame},
              {"timeScale", r.timeScale}}},
            {"statics", r.statics},
            {"save", r.save},
            {"frameTimes", encodeFrameTimes(r.frameTimes)},
            {"events", encodeEvents(r.events)},
            {"backend", r.backend}};
}

}  // namespace

std::string Replay::gameVersion() { return std::string(POKOTAMA_VERSION) + "/" + std::to_string(kFormatRevision); }

nlohmann::json Replay::saveOf(const KeyValueStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& key : store.keys()) {
        // The JSON type records which setter restoreSave() must use: non-empty text is kept as a
        // string, anything else as an integer.
        const std::string text = store.getString(key);
        out[key] = text.empty() ? nlohmann::json(store.getInt(key)) : nlohmann::json(text);
    }
    return out;
}

void Replay::restoreSave(KeyValueStore& store) const {
    // Keys that the store has and the replay lacks must go too, or the run would start from other
    // save data.
    store.deleteAll();
    for (const auto& [key, value] : save.items()) {
        if (value.is_string()) store.setString(key, value.get<std::string>());
        else store.setInt(key, value.get<std::int32_t>());
    }
}

void Replay::write(const std::filesystem::path& file) const {
    nlohmann::json j = body(*this);
    // The checksum covers the dump without "check", so read() erases that key and dumps again to
    // compare. Both dumps agree because nlohmann::json keeps object keys sorted, whatever their
    // order in the file.
    j["check"] = checksum(j.dump());
    const auto partial = std::filesystem::path(file).concat(".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << j.dump() << "\n";
        // Flushing brings a write error such as a full disk to light before the rename could put a
        // short file under the real name. The end of the block then closes the stream.
        if (!out.flush()) throw std::runtime_error(partial.string() + ": cannot write the replay");
    }
    std::filesystem::rename(partial, file);
}

Replay Replay::read(const std::filesystem::path& file, const std::string& expectedContent) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayError(name + ": cannot read the replay");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = platform::BoundedJson::parse(text.str());
    } catch (const platform::BoundedJson::Error&) {
        throw ReplayError(name + ": damaged or truncated replay (not a whole file)");
    }
    if (!j.is_object() || j.value("format", "") != kFormat) throw ReplayError(name + ": not a replay file");
    const std::string check = j.value("check", "");
    j.erase("check");
    if (check != checksum(j.dump())) throw ReplayError(name + ": damaged replay (its checksum does not match)");
    Replay r;
    try {
        r.game = j.at("game").get<std::string>();
        r.content = j.at("content").get<std::string>();
        // Version and content are compared before the other fields are read, so a file with
        // another layout is reported as that and not as damaged.
        if (r.game != gameVersion())
            throw ReplayError(name + ": replay of game version " + r.game + "; this is version " + gameVersion());
        if (r.content != expectedContent)
            throw ReplayError(name + ": replay of other content (" + r.content + "; this content is " + expectedContent + ")");
        r.scene = j.at("scene").get<std::string>();
        r.random = j.at("random").get<std::string>();
        const auto& clock = j.at("clock");
        r.time = clock.at("time").get<double>();
        r.unscaledTime = clock.at("unscaledTime").get<double>();
        r.fixedAccumulator = clock.at("fixedAccumulator").get<double>();
        r.frame = clock.at("frame").get<std::int64_t>();
        r.timeScale = clock.at("timeScale").get<float>();
        r.statics = j.at("statics");
        r.save = j.at("save");
        if (!r.statics.is_object() || !r.save.is_object()) throw std::invalid_argument("statics and save must be objects");
        // restoreSave() reads numbers as 32-bit, so a wider one is refused here: 2147483648
        // narrows to -2147483648 and no longer matches.
        for (const auto& [key, value] : r.save.items())
            if (!value.is_string() && !(value.is_number_integer() && value.get<std::int64_t>() == value.get<std::int32_t>()))
                throw std::invalid_argument("save." + key + " is neither text nor a 32-bit integer");
        r.frameTimes = decodeFrameTimes(j.at("frameTimes"));
        r.events = decodeEvents(j.at("events"), r.frameTimes.size());
        r.backend = j.at("backend");
        if (!r.backend.is_array()) throw std::invalid_argument("backend must be a list of answers");
        for (const auto& answer : r.backend)
            if (!answer.is_object() || !answer.contains("call") || !answer["call"].is_number_integer())
                throw std::invalid_argument("a backend answer has no call number");
    } catch (const ReplayError&) {
        // ReplayError is a std::exception too; without this clause the next one would wrap the
        // version and content messages as damage.
        throw;
    } catch (const std::exception& e) {
        throw ReplayError(name + ": damaged replay (" + e.what() + ")");
    }
    return r;
}

}  // namespace engine
