#pragma once

namespace engine {

// How a tween's progress maps to the share of the way it has come. OutQuad is the default.
enum class Ease { Linear, OutQuad, InExpo, OutExpo, InOutFlash };

constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased share for a progress t in [0, 1]; every ease starts at 0 and ends at 1.
float applyEase(Ease ease, float t);

}  // namespace engine
