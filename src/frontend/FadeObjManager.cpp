#include "frontend/FadeObjManager.hpp"

#include "platform/engine/Tween.hpp"
#include "platform/engine/World.hpp"

namespace game {

void FadeObjManager::start() {
    engine::TweenManager& tweens = world().tweens();
    for (std::size_t i = 0; i < _Bg_Front.size(); ++i) {
        engine::SpriteRenderer* front = _Bg_Front[i].get();
        engine::SpriteRenderer* back = _Bg_Back[i].get();
        if (front) tweens.restartAll(*front);
        if (back) {
            tweens.restartAll(*back);
            back->color.a = 1;  // the back layer stays solid behind the pulse
        }
        if (!front) continue;
        tweens
            .to<float>(*front, [front] { return front->color.a; }, [front](const float& a) { front->color.a = a; }, 0.0f,
                       kPulseSeconds)
            .ease(engine::Ease::InOutFlash)
            .loops(-1, engine::LoopType::Yoyo);
    }
}

}  // namespace game
