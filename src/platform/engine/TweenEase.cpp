#include "platform/engine/TweenEase.hpp"

#include <cmath>

#include "platform/engine/Math.hpp"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// The flash flickers this many times on its way, by up to this share of the whole way.
constexpr float kFlashFlickers = 3;
constexpr float kFlashDepth = 0.15f;

}  // namespace

float applyEase(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InExpo:
            return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutFlash: {
            // A smooth in-out whose middle flickers back and forth; the flicker fades at both ends.
            const float smooth = 0.5f - 0.5f * std::cos(kPi * t);
            const float flicker = kFlashDepth * std::sin(2 * kPi * kFlashFlickers * t) * std::sin(kPi * t);
            return clamp01(smooth + flicker);
        }
    }
    return t;
}

}  // namespace engine
