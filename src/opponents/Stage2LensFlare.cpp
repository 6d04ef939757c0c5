/*
 * Moves the flare horizontally by tweening a number that update() writes into the position. Height
 * and depth stay as they were at start-up.
 */
#include "opponents/Stage2LensFlare.hpp"

#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"

namespace game {

void Stage2LensFlare::start() {
    world()
        .tweens()
        .to<float>(*this, [this] { return _ParameterPosX; }, [this](const float& x) { _ParameterPosX = x; }, kEndX, kSeconds)
        .ease(engine::Ease::InOutFlash)
        .loops(-1);
    // update() needs this, or the flare would jump to height and depth 0. The stored x goes
    // unused, because the tween's value replaces it.
    _Pos = transform().position();
}

void Stage2LensFlare::update() { transform().setPosition({_ParameterPosX, _Pos.y, _Pos.z}); }

}  // namespace game
