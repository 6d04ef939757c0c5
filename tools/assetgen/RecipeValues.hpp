#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

// Reading recipe files and checking their values, with errors that say where the value is
// ("where" is the file, the asset and the path inside it).
class RecipeValues {
public:
    using Json = nlohmann::json;

    [[noreturn]] static void fail(const std::string& where, const std::string& problem);
    static float number(const Json& value, const std::string& where);
    static double numberIn(const Json& value, const std::string& where, double low, double high);
    static int wholeIn(const Json& value, const std::string& where, int low, int high);
    // Every key of the object must be one of allowed, which catches misspelt fields.
    static void checkKeys(const Json& object, const std::vector<std::string>& allowed, const std::string& where);

    // JSON with // comments allowed.
    static Json readFile(const std::filesystem::path& path);
    // The same for text in hand; errors name file.
    static Json parse(const std::string& text, const std::string& file);
    // The .json files directly in dir, sorted by name so every build reads them in one order.
    static std::vector<std::filesystem::path> jsonFilesIn(const std::filesystem::path& dir);
};

}  // namespace assetgen
