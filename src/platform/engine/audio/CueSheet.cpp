/*
 * Turns JSON text into a checked table of cues. load reads a file into memory and hands it to
 * parse, which checks the root object, wraps each entry in a CueReader and builds an action or a
 * sound cue from it. Targets are checked last, against the full table. The first failure throws a
 * ContentError, so a caller gets a complete sheet or none.
 */
#include "platform/engine/audio/CueSheet.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/ContentError.hpp"
#include "platform/json/BoundedJson.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Bounds that keep a typo from making a cue that never ends or loops thousands of times a frame.
constexpr double kLongestCue = 3600;
constexpr float kShortestSound = 0.01f;

// Reads the fields of one cue entry; every failure names the file, the cue and the field.
class CueReader {
public:
    // Keeps references only: the file name, cue name and entry must outlive the reader, which is
    // why parse builds a new one for each entry.
    CueReader(const std::string& file, const std::string& cue, const json& entry)
        : file_(file), cue_(cue), entry_(entry) {}

    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        throw ContentError(file_, cue_, field, problem);
    }

    void allowOnly(std::initializer_list<const char*> keys) const {
        for (const auto& item : entry_.items()) {
            const std::string& key = item.key();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                fail(key, "unknown field for this kind of cue");
        }
    }
    // A field set to null counts as present, so it fails the type check that follows instead of
    // taking the default.
    const json* optional(const char* key) const {
        auto it = entry_.find(key);
        return it == entry_.end() ? nullptr : &*it;
    }
    const json& required(const char* key) const {
        const json* j = optional(key);
        if (!j) fail(key, "missing");
        return *j;
    }
    std::string text(const json& j, const std::string& field) const {
        if (!j.is_string()) fail(field, std::string("expected a string, got ") + j.type_name());
        return j.get<std::string>();
    }
    float seconds(const json& j, const std::string& field) const {
        if (!j.is_number()) fail(field, std::string("expected a number of seconds, got ") + j.type_name());
        const double v = j.get<double>();
        // The negated range also turns away a NaN. 3600 passes, 3600.5 does not.
        if (!(v >= 0 && v <= kLongestCue)) fail(field, "expected seconds from 0 to " + std::to_string(int(kLongestCue)));
        return static_cast<float>(v);
    }
    float number(const json& j, const std::string& field) const {
        const double limit = std::numeric_limits<float>::max();
        // Compared as a double before narrowing, since converting a value outside float's range is
        // undefined: 1e39 fits a double but exceeds the float maximum of about 3.4e38, so it fails
        // here.
        if (!j.is_number() || !(std::fabs(j.get<double>()) <= limit)) fail(field, "expected a number");
        return static_cast<float>(j.get<double>());
    }

private:
    const std::string& file_;
    const std::string& cue_;
    const json& entry_;
};

// Sound names become file names, so they stay plain.
bool plainName(const std::string& s) {
    // The unsigned char parameter matters: isalnum is undefined for negative values, which bytes
    // above 127 can become as plain char. Dots and slashes fail, so a name carries no path or
    // extension.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

std::string readCategory(const CueReader& r) {
    const std::string category = r.text(r.required("category"), "category");
    if (category != "BGM" && category != "SE")
        r.fail("category", "unknown category \"" + category + "\" (expected \"BGM\" or \"SE\")");
    return category;
}

std::vector<CueEvent> readEvents(const CueReader& r, const json& j, float length) {
    if (!j.is_array()) r.fail("events", "expected an array");
    std::vector<CueEvent> events;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string field = "events[" + std::to_string(i) + "]";
        const json& e = j[i];
        // Three keys in all, with these three present, leaves no room for an unknown one, so
        // events need no allowOnly.
        if (!e.is_object() || e.size() != 3 || !e.contains("at") || !e.contains("name") || !e.contains("value"))
            r.fail(field, "expected {\"at\": seconds, \"name\": text, \"value\": number}");
        CueEvent event;
        event.at = r.seconds(e["at"], field + ".at");
        // An event exactly at the end is allowed. Both values went through the same narrowing in
        // seconds(), so equal numbers in the file still compare equal.
        if (event.at > length) r.fail(field + ".at", "the event lies beyond the cue's length");
        event.name = r.text(e["name"], field + ".name");
        event.value = r.number(e["value"], field + ".value");
        events.push_back(std::move(event));
    }
    // Stable, so events at the same time keep their file order: times 1.0, 0.5, 0.5 become 0.5,
    // 0.5, 1.0, with the two at 0.5 as written.
    std::stable_sort(events.begin(), events.end(), [](const CueEvent& a, const CueEvent& b) { return a.at < b.at; });
    return events;
}

Cue readSoundCue(const CueReader& r, std::string name) {
    // Checked before the required fields, so a misspelt "lenght" is reported by that name and not
    // as a missing "length".
    r.allowOnly({"category", "sound", "length", "loop", "events"});
    Cue cue;
    cue.name = std::move(name);
    cue.category = readCategory(r);
    cue.sound = r.text(r.required("sound"), "sound");
    if (!plainName(cue.sound)) r.fail("sound", "a sound name is letters, digits, '_' and '-' only");
    cue.length = r.seconds(r.required("length"), "length");
    // The limit is a float like the length, so 0.01 in the file rounds to the same value and
    // passes. This also refuses zero, which seconds() lets through.
    if (cue.length < kShortestSound) r.fail("length", "a sound lasts at least 0.01 s");
    if (const json* loop = r.optional("loop")) {
        if (!loop->is_boolean()) r.fail("loop", "expected true or false");
        cue.loop = loop->get<bool>();
    }
    // Has to follow the length, which bounds the event times.
    if (const json* events = r.optional("events")) cue.events = readEvents(r, *events, cue.length);
    return cue;
}

CueAction readAction(const CueReader& r) {
    const std::string action = r.text(r.required("action"), "action");
    if (action == "pause") return CueAction::Pause;
    if (action == "resume") return CueAction::Resume;
    if (action == "fadeOut") return CueAction::FadeOut;
    // fail never returns, so this path needs no return value.
    r.fail("action", "unknown action \"" + action + "\" (expected \"pause\", \"resume\" or \"fadeOut\")");
}

Cue readActionCue(const CueReader& r, std::string name) {
    r.allowOnly({"category", "action", "targets", "fade"});
    Cue cue;
    cue.name = std::move(name);
    cue.category = readCategory(r);
    cue.action = readAction(r);
    const json& targets = r.required("targets");
    if (!targets.is_array() || targets.empty()) r.fail("targets", "expected a list of one or more cue names");
    for (std::size_t i = 0; i < targets.size(); ++i)
        cue.targets.push_back(r.text(targets[i], "targets[" + std::to_string(i) + "]"));
    if (const json* fade = r.optional("fade")) cue.fade = r.seconds(*fade, "fade");
    // An action lasts as long as its fade: "fade": 1.0 gives a length of 1.0. The minimum for
    // sounds does not apply, so "fade": 0 gives a length of 0.
    cue.length = cue.fade;
    return cue;
}

// Targets may name cues further down the file, so they are checked once all are read.
void checkTargets(const std::map<std::string, Cue, std::less<>>& cues, const std::string& file) {
    // Sound cues pass straight through, as readSoundCue fills in no targets and refuses the field.
    for (const auto& [name, cue] : cues)
        for (std::size_t i = 0; i < cue.targets.size(); ++i) {
            const std::string field = "targets[" + std::to_string(i) + "]";
            auto it = cues.find(cue.targets[i]);
            if (it == cues.end()) throw ContentError(file, name, field, "no cue \"" + cue.targets[i] + "\" in the sheet");
            if (it->second.isAction())
                throw ContentError(file, name, field, "\"" + cue.targets[i] + "\" is an action cue; actions act on sound cues");
        }
}

}  // namespace

CueSheet CueSheet::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), "", "", "cannot read the cue sheet");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

CueSheet CueSheet::parse(const std::string& jsonText, const std::string& fileName) {
    json root;
    try {
        // Parser errors are rethrown as ContentError, so bad syntax and bad content reach the
        // caller as one type. Cue and field stay empty because no entry has been reached yet.
        root = platform::BoundedJson::parse(jsonText);
    } catch (const platform::BoundedJson::Error& e) {
        throw ContentError(fileName, "", "", e.what());
    }
    if (!root.is_object()) throw ContentError(fileName, "", "", "expected {\"cues\": {...}}");
    // Runs before the check for a missing "cues", so a root of {"cue": {}} is reported as the
    // unknown field "cue".
    for (const auto& [key, value] : root.items())
        if (key != "cues") throw ContentError(fileName, "", key, "unknown field (expected only \"cues\")");
    if (!root.contains("cues") || !root["cues"].is_object())
        throw ContentError(fileName, "", "cues", "expected an object of cues by name");

    CueSheet sheet;
    for (const auto& [name, entry] : root["cues"].items()) {
        if (name.empty()) throw ContentError(fileName, name, "", "a cue needs a name");
        if (!entry.is_object()) throw ContentError(fileName, name, "", "expected an object");
        const CueReader reader(fileName, name, entry);
        // The mere presence of "action" picks the reader. An entry with both "action" and "sound"
        // is therefore read as an action and refused for its "sound" field.
        sheet.cues_.emplace(name, entry.contains("action") ? readActionCue(reader, name) : readSoundCue(reader, name));
    }
    checkTargets(sheet.cues_, fileName);
    return sheet;
}

// Null for an unknown name. The pointer leads into this sheet's own map, so it must not be used
// after the sheet is gone.
const Cue* CueSheet::find(std::string_view name) const {
    auto it = cues_.find(name);
    return it == cues_.end() ? nullptr : &it->second;
}

std::set<std::string> CueSheet::names() const {
    std::set<std::string> out;
    for (const auto& [name, cue] : cues_) out.insert(name);
    return out;
}

}  // namespace engine
