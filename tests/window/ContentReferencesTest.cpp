/*
 * Checks that the names used in the game's JSON content exist where they are defined. Each test
 * reads the known names from the asset catalog or the cue sheet, then walks the content folder for
 * strings carrying the matching prefix and reports those the known set lacks. The sprite test also
 * checks that each catalogued sprite has its file on disk.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// The content comes from the source tree but the assets from the build tree, so the sprite test
// needs the assets built first.
const fs::path kContent = fs::path(POKOTAMA_SOURCE_DIR) / "content";
const fs::path kAssets = fs::path(POKOTAMA_BINARY_DIR) / "assets";

// Both failures throw with the file's path in the message; GoogleTest turns the escaping exception
// into a failed test, so the broken file can be found.
nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    try {
        return nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
    }
}

// A value that is not an object gives an empty set, which the tests reject before they compare
// anything.
std::set<std::string> keysOf(const nlohmann::json& object) {
    std::set<std::string> out;
    if (object.is_object())
        for (const auto& [k, v] : object.items()) out.insert(k);
    return out;
}

// Every string value of the form prefix + name, anywhere in the file.
void collect(const nlohmann::json& j, const std::string& prefix, std::set<std::string>& out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // Searching from position 0 only matches at the start: with the prefix "cue:", "cue:hit"
        // yields "hit", while "my cue:hit" is passed over.
        if (s.rfind(prefix, 0) == 0) out.insert(s.substr(prefix.size()));
    } else if (j.is_structured()) {
        // Iterating over a JSON object yields its values, so a prefixed name used as a key is not
        // collected.
        for (const auto& e : j) collect(e, prefix, out);
    }
}

// What each content file names with the prefix and the given set lacks, as "file: name" lines.
std::vector<std::string> missing(const std::string& prefix, const std::set<std::string>& known) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // A fresh set for each file lists a name repeated within one file once, but again for
        // every other file that uses it.
        std::set<std::string> named;
        collect(readJson(entry.path()), prefix, named);
        for (const std::string& n : named)
            if (!known.count(n)) out.push_back(fs::relative(entry.path(), kContent).string() + ": " + prefix + n);
    }
    return out;
}

std::string lines(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v) s += "\n  " + l;
    return s;
}

TEST(ContentReferences, EverySpriteTheContentNamesIsBuilt) {
    const nlohmann::json catalog = readJson(kAssets / "catalog.json");
    const std::set<std::string> sprites = keysOf(catalog.value("sprites", nlohmann::json::object()));
    ASSERT_FALSE(sprites.empty()) << "the asset catalog lists no sprites";
    const auto gone = missing("sprite:", sprites);
    EXPECT_TRUE(gone.empty()) << "sprites named in content but not in " << (kAssets / "catalog.json") << ":" << lines(gone);
    // The catalog is const, and indexing a const JSON object needs the key to exist; the non-empty
    // check above has made sure of that.
    for (const auto& [name, entry] : catalog["sprites"].items())
        EXPECT_TRUE(fs::is_regular_file(kAssets / entry.value("file", ""))) << "sprite " << name << " has no file";
}

TEST(ContentReferences, EveryCueTheContentNamesIsInTheCueSheet) {
    const std::set<std::string> cues = keysOf(readJson(kContent / "audio" / "cues.json").value("cues", nlohmann::json::object()));
    ASSERT_FALSE(cues.empty()) << "the cue sheet holds no cues";
    const auto gone = missing("cue:", cues);
    EXPECT_TRUE(gone.empty()) << "cues named in content but not in content/audio/cues.json:" << lines(gone);
}

}  // namespace
