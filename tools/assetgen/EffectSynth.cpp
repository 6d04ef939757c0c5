/*
 * Mixes a short sound from a list of layers, each a tone that may repeat with changing pitch and
 * gain. The preset's layers and the recipe's own are read into one list, then speed and pitch are
 * applied to each. The length of the whole is worked out and checked before the buffer is made.
 * ToneRenderer then adds every repeat to it, and one final normalize sets the volume.
 */
#include "tools/assetgen/EffectSynth.hpp"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Pitch.hpp"
#include "tools/assetgen/RecipeError.hpp"
#include "tools/assetgen/RecipeValues.hpp"
#include "tools/assetgen/ToneRenderer.hpp"

namespace assetgen {

namespace {

using Json = nlohmann::json;

// Bounds each time given in a layer and, separately, the finished effect.
constexpr double kMaxSeconds = 12;

// One voice and its repeats. Times are in seconds and frequency in hertz; the defaults give a
// single 0.1 s tone at 440 Hz.
struct Layer {
    ToneRecipe tone;
    double frequency = 440;
    double start = 0;
    double length = 0.1;
    int repeats = 1;
    double every = 0.1;
    double pitchStep = 0;
    double gainStep = 1;
};

Layer readLayer(const Json& json, const std::string& where) {
    Layer layer;
    // The listed keys are the ones read below, not by the tone itself.
    layer.tone.readOver(json, where, {"freq", "note", "start", "length", "repeat"});
    if (json.contains("freq") && json.contains("note")) throw RecipeError(where + ": give freq or note, not both");
    if (json.contains("freq")) layer.frequency = RecipeValues::numberIn(json["freq"], where + ": freq", 10, 60000);
    if (json.contains("note")) {
        const auto note = json["note"].is_string() ? Pitch::parseNote(json["note"].get<std::string>()) : std::nullopt;
        if (!note) throw RecipeError(where + ": note must be a name such as \"C5\" or \"F#4\"");
        layer.frequency = Pitch::frequency(*note);
    }
    if (json.contains("start")) layer.start = RecipeValues::numberIn(json["start"], where + ": start", 0, kMaxSeconds);
    if (json.contains("length")) layer.length = RecipeValues::numberIn(json["length"], where + ": length", 0.001, kMaxSeconds);
    if (json.contains("repeat")) {
        // [count, every seconds, semitones added each time, gain factor each time]
        const Json& r = json["repeat"];
        if (!r.is_array() || r.size() < 2 || r.size() > 4) throw RecipeError(where + ": repeat is [count, every, pitchStep, gainStep]");
        // The cast cuts off a fraction, so a count of 2.9 plays twice. The count includes the
        // first playing.
        layer.repeats = static_cast<int>(RecipeValues::numberIn(r[0], where + ": repeat count", 1, 64));
        layer.every = RecipeValues::numberIn(r[1], where + ": repeat every", 0.001, kMaxSeconds);
        // Without the last two values the steps stay 0 semitones and factor 1, so the repeats
        // sound alike.
        if (r.size() > 2) layer.pitchStep = RecipeValues::numberIn(r[2], where + ": repeat pitchStep", -48, 48);
        if (r.size() > 3) layer.gainStep = RecipeValues::numberIn(r[3], where + ": repeat gainStep", 0, 2);
    }
    return layer;
}

}  // namespace

SampleBuffer EffectSynth::render(const Json& recipe, const Json& presets, const std::string& where) {
    RecipeValues::checkKeys(recipe, {"preset", "layers", "pitch", "speed", "volume"}, where);

    // Each layer travels with a text saying where it came from, so an error names the preset or
    // the recipe's own list.
    std::vector<std::pair<Json, std::string>> layerJson;
    if (recipe.contains("preset")) {
        const std::string name = recipe["preset"].is_string() ? recipe["preset"].get<std::string>() : "";
        if (!presets.contains(name) || !presets[name].is_array())
            throw RecipeError(where + ": unknown effect preset \"" + name + "\"");
        for (size_t i = 0; i < presets[name].size(); ++i)
            layerJson.emplace_back(presets[name][i], where + ": preset \"" + name + "\" layer " + std::to_string(i));
    }
    if (recipe.contains("layers")) {
        if (!recipe["layers"].is_array()) throw RecipeError(where + ": layers must be a list");
        for (size_t i = 0; i < recipe["layers"].size(); ++i)
            layerJson.emplace_back(recipe["layers"][i], where + ": layers[" + std::to_string(i) + "]");
    }
    if (layerJson.empty()) throw RecipeError(where + ": a sound needs a preset or layers");

    const double pitch = recipe.contains("pitch") ? RecipeValues::numberIn(recipe["pitch"], where + ": pitch", -48, 48) : 0;
    const double speed = recipe.contains("speed") ? RecipeValues::numberIn(recipe["speed"], where + ": speed", 0.1, 10) : 1;
    const float volume = recipe.contains("volume") ? static_cast<float>(RecipeValues::numberIn(recipe["volume"], where + ": volume", 0.01, 1)) : 0.8f;

    std::vector<Layer> layers;
    for (const auto& [json, at] : layerJson) {
        Layer layer = readLayer(json, at);
        // Times are divided, so speed 2 turns a 0.1 s layer into 0.05 s. The limits in readLayer()
        // apply before this: at speed 0.1 a permitted 12 s becomes 120 s, and the total check
        // further down refuses it.
        layer.start /= speed;
        layer.length /= speed;
        layer.every /= speed;
        layer.tone.attack = static_cast<float>(layer.tone.attack / speed);
        layer.tone.decay = static_cast<float>(layer.tone.decay / speed);
        layer.tone.release = static_cast<float>(layer.tone.release / speed);
        layer.tone.sweepTime = static_cast<float>(layer.tone.sweepTime / speed);
        layer.tone.arpRate = static_cast<float>(layer.tone.arpRate / speed);
        // Pitch is in semitones, twelve to a doubling: +12 takes 440 Hz to 880 Hz.
        layer.frequency *= std::exp2(pitch / 12.0);
        layers.push_back(layer);
    }

    const double rate = SampleBuffer::kSampleRate;
    long total = 0;
    for (const Layer& l : layers) {
        // The last repeat starts latest, so it alone decides where a layer ends. With start 0,
        // every 0.1 and 3 repeats it begins at 0.2 s, and the tone's full length is added to that.
        const long start = std::lround((l.start + l.every * (l.repeats - 1)) * rate);
        total = std::max(total, start + ToneRenderer::lengthOf(l.tone, std::lround(l.length * rate)));
    }
    // Checked before the buffer is allocated, so an overlong recipe costs no memory.
    if (total > static_cast<long>(kMaxSeconds * rate)) throw RecipeError(where + ": longer than " + std::to_string(kMaxSeconds) + " s");

    SampleBuffer out(static_cast<size_t>(total), false);
    for (const Layer& l : layers) {
        // Both steps build up from the first playing. With pitchStep 12 and gainStep 0.5 the third
        // one has four times the frequency and a quarter of the gain. A gainStep of 0 still lets
        // the first sound, since pow(0, 0) is 1.
        for (int i = 0; i < l.repeats; ++i) {
            ToneRenderer::play(out, l.tone, l.frequency * std::exp2(l.pitchStep * i / 12.0), std::lround((l.start + l.every * i) * rate),
                               std::lround(l.length * rate), static_cast<float>(std::pow(l.gainStep, i)));
        }
    }
    // Has to follow the whole mix, because it works on the sum of the layers and not on each one.
    out.normalize(volume);
    return out;
}

}  // namespace assetgen
