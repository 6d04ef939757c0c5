/*
 * Pairs front and back sprites by index and starts an endless alpha tween on each front one;
 * missing sprites are skipped singly.
 */
#include "frontend/FadeObjManager.hpp"

#include "frontend/AlphaTween.hpp"
#include "platform/engine/World.hpp"

namespace game {

void FadeObjManager::start() {
    engine::TweenManager& tweens = world().tweens();
    for (std::size_t i = 0; i < _Bg_Front.size(); ++i) {
        if (engine::SpriteRenderer* back = _Bg_Back[i].get()) {
            tweens.restartAll(*back);
            back->color.a = 1;  // the back layer stays solid behind the pulse
        }
        if (engine::SpriteRenderer* front = _Bg_Front[i].get()) {
            tweens.restartAll(*front);
            // Yoyo plays each 3-second fade backwards, so a full pulse takes 6 seconds; -1 repeats
            // it forever.
            tweenAlpha(tweens, *front, 0.0f, kPulseSeconds)
                .ease(engine::Ease::InOutFlash)
                .loops(-1, engine::LoopType::Yoyo);
        }
    }
}

}  // namespace game
