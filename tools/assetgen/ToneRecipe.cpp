/*
 * Lays a JSON object over a tone that already holds values: a key that is present replaces its
 * field, an absent one leaves it alone, so a preset can be read first and a recipe over it. Key
 * names are checked before the first field changes, but values are checked one by one, so an
 * exception can leave the tone partly updated. Several bounds exist for the renderer, which
 * divides by some of these fields.
 */
#include "tools/assetgen/ToneRecipe.hpp"

#include "tools/assetgen/RecipeError.hpp"
#include "tools/assetgen/RecipeValues.hpp"

namespace assetgen {

namespace {

using Json = nlohmann::json;

float numberIn(const Json& v, const std::string& where, float low, float high) {
    return static_cast<float>(RecipeValues::numberIn(v, where, low, high));
}

}  // namespace

void ToneRecipe::readOver(const Json& json, const std::string& where, const std::vector<std::string>& extraKeys) {
    std::vector<std::string> allowed = {"wave", "duty", "volume", "env", "sweep", "sweepTime", "arp", "arpRate",
                                        "vibrato", "lowpass", "highpass"};
    allowed.insert(allowed.end(), extraKeys.begin(), extraKeys.end());
    RecipeValues::checkKeys(json, allowed, where);
    if (json.contains("wave")) {
        const std::string w = json["wave"].is_string() ? json["wave"].get<std::string>() : "";
        if (w == "square") wave = Wave::Square;
        else if (w == "triangle") wave = Wave::Triangle;
        else if (w == "saw") wave = Wave::Saw;
        else if (w == "sine") wave = Wave::Sine;
        else if (w == "noise") wave = Wave::Noise;
        else throw RecipeError(where + ": wave must be square, triangle, saw, sine or noise");
    }
    // Staying clear of 0 and 1 leaves the square wave both a high and a low part in each cycle.
    if (json.contains("duty")) duty = numberIn(json["duty"], where + ": duty", 0.05f, 0.95f);
    if (json.contains("volume")) volume = numberIn(json["volume"], where + ": volume", 0, 4);
    if (json.contains("env")) {
        const Json& e = json["env"];
        if (!e.is_array() || e.size() != 4) throw RecipeError(where + ": env is [attack, decay, sustain, release]");
        // Attack, decay and release start above zero because the envelope divides by them. A
        // sustain of 0 is fine and gives a note that dies away while held.
        attack = numberIn(e[0], where + ": env attack", 0.0005f, 10);
        decay = numberIn(e[1], where + ": env decay", 0.0005f, 20);
        sustain = numberIn(e[2], where + ": env sustain", 0, 1);
        release = numberIn(e[3], where + ": env release", 0.001f, 20);
    }
    if (json.contains("sweep")) sweep = numberIn(json["sweep"], where + ": sweep", -96, 96);
    if (json.contains("sweepTime")) sweepTime = numberIn(json["sweepTime"], where + ": sweepTime", 0, 20);
    if (json.contains("arp")) {
        if (!json["arp"].is_array() || json["arp"].empty()) throw RecipeError(where + ": arp is a list of semitone offsets");
        // A new arpeggio replaces the earlier one as a whole instead of adding to it.
        arpeggio.clear();
        for (const Json& s : json["arp"]) arpeggio.push_back(numberIn(s, where + ": arp", -48, 48));
    }
    // The renderer divides time by this to find the current step, so it must not reach zero.
    if (json.contains("arpRate")) arpRate = numberIn(json["arpRate"], where + ": arpRate", 0.005f, 5);
    if (json.contains("vibrato")) {
        const Json& v = json["vibrato"];
        if (!v.is_array() || v.size() < 2 || v.size() > 3) throw RecipeError(where + ": vibrato is [depth, rate] or [depth, rate, delay]");
        vibratoDepth = numberIn(v[0], where + ": vibrato depth", 0, 12);
        vibratoRate = numberIn(v[1], where + ": vibrato rate", 0, 40);
        // With only depth and rate given, the delay already in the tone stays.
        if (v.size() == 3) vibratoDelay = numberIn(v[2], where + ": vibrato delay", 0, 10);
    }
    if (json.contains("lowpass")) {
        const Json& l = json["lowpass"];
        // A pair such as [4000, 500] glides from the first cutoff to the second. A single 800 sets
        // both ends to 800, which the renderer takes as a fixed filter. Zero, which means open,
        // lies outside the range, so an overlay has no value for switching off a low-pass set
        // earlier.
        if (l.is_array() && l.size() == 2) {
            lowpassFrom = numberIn(l[0], where + ": lowpass", 20, 22000);
            lowpassTo = numberIn(l[1], where + ": lowpass", 20, 22000);
        } else {
            lowpassFrom = lowpassTo = numberIn(l, where + ": lowpass", 20, 22000);
        }
    }
    if (json.contains("highpass")) highpass = numberIn(json["highpass"], where + ": highpass", 20, 20000);
}

}  // namespace assetgen
