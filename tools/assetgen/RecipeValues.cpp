/*
 * Loads recipe JSON and checks its values, reporting problems as RecipeError with the place in
 * front. readFile() hands a file's text to parse(), which translates parser errors; the value
 * checks take a where string and report through fail(). Each value reader returns only after its
 * checks have passed.
 */
#include "tools/assetgen/RecipeValues.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/json/BoundedJson.hpp"
#include "tools/assetgen/RecipeError.hpp"

namespace assetgen {

// Always throws, so code after a failed check is not reached and needs no else branch.
void RecipeValues::fail(const std::string& where, const std::string& problem) { throw RecipeError(where + ": " + problem); }

float RecipeValues::number(const Json& value, const std::string& where) {
    // Tested before the range so that a wrong type and a number too large get different messages.
    if (!value.is_number()) fail(where, "expected a number, found " + value.dump());
    if (!platform::BoundedJson::fits<float>(value)) fail(where, "the number " + value.dump() + " is out of range");
    return value.get<float>();
}

double RecipeValues::numberIn(const Json& value, const std::string& where, double low, double high) {
    // The type test must come first: get<double>() on a string would throw nlohmann's own
    // exception, without the place. Both limits are inclusive.
    if (!value.is_number() || value.get<double>() < low || value.get<double>() > high) {
        std::ostringstream range;
        range << "expected a number from " << low << " to " << high << ", found " << value.dump();
        fail(where, range.str());
    }
    return value.get<double>();
}

int RecipeValues::wholeIn(const Json& value, const std::string& where, int low, int high) {
    // get<int>() alone would quietly cut 2.5 to 2, so it runs only once fits has accepted the
    // value.
    if (!platform::BoundedJson::fits<int>(value) || value.get<int>() < low || value.get<int>() > high)
        fail(where, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", found " +
                        value.dump());
    return value.get<int>();
}

void RecipeValues::checkKeys(const Json& object, const std::vector<std::string>& allowed, const std::string& where) {
    if (!object.is_object()) fail(where, "expected an object");
    // Reports the first key not in the list, so a misspelt name is an error instead of being
    // ignored. Absent keys are not noticed here.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) fail(where, "unknown key \"" + it.key() + "\"");
}

RecipeValues::Json RecipeValues::readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw RecipeError(path.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path.string());
}

RecipeValues::Json RecipeValues::parse(const std::string& text, const std::string& file) {
    try {
        return platform::BoundedJson::parse(text, true);
    } catch (const platform::BoundedJson::Error& e) {
        // Rethrown as RecipeError so callers handle one exception type and the message names the
        // file.
        throw RecipeError(file + ": " + e.what());
    }
}

std::vector<std::filesystem::path> RecipeValues::jsonFilesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    // A missing directory yields an empty list, not an error.
    if (!std::filesystem::is_directory(dir)) return out;
    // Subdirectories are not entered, and the extension must be lower case.
    for (const auto& item : std::filesystem::directory_iterator(dir))
        if (item.is_regular_file() && item.path().extension() == ".json") out.push_back(item.path());
    // Directory iteration order is unspecified; sorting gives the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace assetgen
