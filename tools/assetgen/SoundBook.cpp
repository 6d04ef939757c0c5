#include "tools/assetgen/SoundBook.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/assetgen/EffectSynth.hpp"
#include "tools/assetgen/MusicSynth.hpp"
#include "tools/assetgen/RecipeError.hpp"

namespace assetgen {

namespace {

SoundBook::Json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw RecipeError(path.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return SoundBook::Json::parse(text.str(), nullptr, true, true);
    } catch (const SoundBook::Json::parse_error& e) {
        throw RecipeError(path.string() + ": not valid JSON: " + e.what());
    }
}

std::vector<std::filesystem::path> jsonFilesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    if (!std::filesystem::is_directory(dir)) return out;
    for (const auto& item : std::filesystem::directory_iterator(dir))
        if (item.is_regular_file() && item.path().extension() == ".json") out.push_back(item.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

SoundBook SoundBook::load(const std::filesystem::path& soundDir) {
    const std::filesystem::path presetsPath = soundDir / "presets.json";
    const Json presets = readJsonFile(presetsPath);
    std::vector<std::pair<std::string, Json>> effects, songs;
    for (const auto& p : jsonFilesIn(soundDir))
        if (p.filename() != "presets.json") effects.emplace_back(p.string(), readJsonFile(p));
    for (const auto& p : jsonFilesIn(soundDir / "music")) songs.emplace_back(p.string(), readJsonFile(p));
    return fromFiles(presets, effects, songs);
}

SoundBook SoundBook::fromFiles(const Json& presets, const std::vector<std::pair<std::string, Json>>& effects,
                               const std::vector<std::pair<std::string, Json>>& songs) {
    SoundBook book;
    if (!presets.is_object()) throw RecipeError("sound presets: expected an object");
    for (auto it = presets.begin(); it != presets.end(); ++it)
        if (it.key() != "effects" && it.key() != "instruments" && it.key() != "kits")
            throw RecipeError("sound presets: unknown key \"" + it.key() + "\"");
    book.presets_ = {{"effects", presets.value("effects", Json::object())},
                     {"instruments", presets.value("instruments", Json::object())},
                     {"kits", presets.value("kits", Json::object())}};
    for (const auto& [file, content] : effects) {
        if (!content.is_object() || content.size() != 1 || !content.contains("sounds") || !content["sounds"].is_object())
            throw RecipeError(file + ": expected {\"sounds\": {cue name: recipe, ...}}");
        for (auto& [name, recipe] : content["sounds"].items()) book.add(name, {file, recipe, false});
    }
    for (const auto& [file, recipe] : songs) book.add(std::filesystem::path(file).stem().string(), {file, recipe, true});
    return book;
}

void SoundBook::add(const std::string& name, Entry entry) {
    if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") != std::string::npos)
        throw RecipeError(entry.file + ": sound \"" + name + "\": a name uses letters, digits, '_' and '-'");
    const std::string file = entry.file;
    if (!recipes_.emplace(name, std::move(entry)).second) throw RecipeError(file + ": sound \"" + name + "\" is defined twice");
    order_.push_back(name);
}

SampleBuffer SoundBook::render(const std::string& name) const {
    const auto found = recipes_.find(name);
    if (found == recipes_.end()) throw RecipeError("unknown sound \"" + name + "\"");
    const Entry& e = found->second;
    const std::string where = e.file + ": sound \"" + name + "\"";
    if (e.music) return MusicSynth::render(e.recipe, {&presets_["instruments"], &presets_["kits"]}, where);
    return EffectSynth::render(e.recipe, presets_["effects"], where);
}

}  // namespace assetgen
