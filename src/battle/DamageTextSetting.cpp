#include "battle/DamageTextSetting.hpp"

#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

void DamageTextSetting::start() {
    _Text = get<engine::Text>();
    startRoutine(FadeAnimation(kFadeTime));
}

engine::Routine DamageTextSetting::FadeAnimation(float fadeTime) {
    if (engine::Text* text = _Text)
        world().tweens().to<float>(*text, [text] { return text->color.a; }, [text](const float& a) { text->color.a = a; },
                                   0.0f, fadeTime);
    co_await engine::seconds(fadeTime);
    world().destroy(gameObject());
}

}  // namespace game
