/*
 * Collects sound recipes in two stages and renders one by name on request. Loading reads the files
 * and hands the parsed JSON on, so the checks on structure and names sit in the second stage,
 * which also runs without a disk. Each recipe keeps its file name for error messages and a flag
 * that later picks the music or the effect synth. Both synths draw on the shared presets, which
 * are set before the first recipe is added.
 */
#include "tools/assetgen/SoundBook.hpp"


#include "tools/assetgen/EffectSynth.hpp"
#include "tools/assetgen/MusicSynth.hpp"
#include "tools/assetgen/RecipeError.hpp"
#include "tools/assetgen/RecipeValues.hpp"

namespace assetgen {


SoundBook SoundBook::load(const std::filesystem::path& soundDir) {
    const std::filesystem::path presetsPath = soundDir / "presets.json";
    const Json presets = RecipeValues::readFile(presetsPath);
    std::vector<std::pair<std::string, Json>> effects, songs;
    // The presets lie in the same folder as the effects but have no "sounds" map, so reading them
    // as an effect file would end in an error.
    for (const auto& p : RecipeValues::jsonFilesIn(soundDir))
        if (p.filename() != "presets.json") effects.emplace_back(p.string(), RecipeValues::readFile(p));
    for (const auto& p : RecipeValues::jsonFilesIn(soundDir / "music")) songs.emplace_back(p.string(), RecipeValues::readFile(p));
    return fromFiles(presets, effects, songs);
}

SoundBook SoundBook::fromFiles(const Json& presets, const std::vector<std::pair<std::string, Json>>& effects,
                               const std::vector<std::pair<std::string, Json>>& songs) {
    SoundBook book;
    if (!presets.is_object()) throw RecipeError("sound presets: expected an object");
    for (auto it = presets.begin(); it != presets.end(); ++it)
        if (it.key() != "effects" && it.key() != "instruments" && it.key() != "kits")
            throw RecipeError("sound presets: unknown key \"" + it.key() + "\"");
    // A section left out becomes an empty object. Rendering looks the three up through a const
    // operator[], which needs the key to exist.
    book.presets_ = {{"effects", presets.value("effects", Json::object())},
                     {"instruments", presets.value("instruments", Json::object())},
                     {"kits", presets.value("kits", Json::object())}};
    for (const auto& [file, content] : effects) {
        if (!content.is_object() || content.size() != 1 || !content.contains("sounds") || !content["sounds"].is_object())
            throw RecipeError(file + ": expected {\"sounds\": {cue name: recipe, ...}}");
        for (auto& [name, recipe] : content["sounds"].items()) book.add(name, {file, recipe, false});
    }
    // Songs share one set of names with the effects, so music/rain.json clashes with an effect
    // called "rain".
    for (const auto& [file, recipe] : songs) book.add(std::filesystem::path(file).stem().string(), {file, recipe, true});
    return book;
}

void SoundBook::add(const std::string& name, Entry entry) {
    if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") != std::string::npos)
        throw RecipeError(entry.file + ": sound \"" + name + "\": a name uses letters, digits, '_' and '-'");
    // Copied before the entry is moved from, because the duplicate message still needs it.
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
