#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tools/assetgen/SampleBuffer.hpp"

namespace assetgen {

// Builds a short sound effect from layers of voices. A recipe names a preset (a layer list of
// presets.json) and may shift its pitch, change its speed and add layers of its own.
class EffectSynth {
public:
    static SampleBuffer render(const nlohmann::json& recipe, const nlohmann::json& presets, const std::string& where);
};

}  // namespace assetgen
