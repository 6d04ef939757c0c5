/*
 * Runs an endless back-and-forth scale tween while enabled; enabling and disabling both kill the
 * object's tweens, including those started elsewhere, and reset its scale to 1.
 */
#include "frontend/Pulse.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"

namespace game {

void Pulse::onEnable() {
    engine::GameObject& o = gameObject();
    world().tweens().killAll(o);
    o.transform().setLocalScale({1, 1, 1});
    world().tweens().scale(o, {_Scale, _Scale, 1}, _Seconds).loops(-1, engine::LoopType::Yoyo).unscaled();
}

void Pulse::onDisable() {
    world().tweens().killAll(gameObject());
    gameObject().transform().setLocalScale({1, 1, 1});
}

}  // namespace game
