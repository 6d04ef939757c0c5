/*
 * Turns the screen's height ÷ width into a vertical view angle and writes it to the camera. The
 * last aspect seen gates the work: updateView leaves early while the shape is unchanged, and
 * writes an angle only once the script is armed.
 */
#include "opponents/CameraSizeUpdater.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/World.hpp"

namespace game {
namespace {
// The angle grows by the base half height (in units) for each unit the aspect moves.
constexpr float kAngleSteps = 6;

bool approximately(float a, float b) { return std::abs(a - b) <= 1e-6f * std::max({1.0f, std::abs(a), std::abs(b)}); }
}  // namespace

float CameraSizeUpdater::viewAngle(BaseType baseType, float baseWidth, float baseHeight, float pixelPerUnit, float aspect) {
    const float baseAspect = baseHeight / baseWidth;
    const float halfHeight = baseHeight / pixelPerUnit * 0.5f;
    const float d = baseAspect - aspect;
    // On the default base the half height is 9.6, so aspect 1.5 gives 57.6 degrees. At aspect 2,
    // Both falls through to the width formula: 2 / 1.5 × 9.6 × 5.5 = 70.4.
    if (baseType == BaseType::Height || (baseAspect > aspect && baseType != BaseType::Width))
        return halfHeight * (kAngleSteps - d);
    return (aspect / baseAspect) * halfHeight * (d + kAngleSteps);
}

void CameraSizeUpdater::start() {
    _StartScripte = true;
    // updateView has already stored the aspect at creation; without this reset it would return
    // early and never fit the camera.
    _currentAspect = 0;
    updateView();
}

void CameraSizeUpdater::update() {
    if (_isAlwaysUpdate) updateView();
}

void CameraSizeUpdater::updateView() {
    const float aspect = world().screen().aspect();
    if (approximately(aspect, _currentAspect)) return;
    _currentAspect = aspect;
    if (!_camera.get())
        if (engine::Camera* own = gameObject().get<engine::Camera>())
            _camera = engine::ComponentHandle<engine::Camera>(gameObject().handle(), own);
    engine::Camera* camera = _camera.get();
    if (!_StartScripte || !camera) return;
    camera->fieldOfView = viewAngle(_baseType, _baseWidth, _baseHeight, _pixelPerUnit, aspect);
}

}  // namespace game
