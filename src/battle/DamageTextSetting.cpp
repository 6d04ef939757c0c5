/*
 * Copies the pop-up's number to its child texts, then fades them all together and destroys the
 * object. The number must be set before start(), which reads it once.
 */
#include "battle/DamageTextSetting.hpp"

#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

void DamageTextSetting::start() {
    _Text = get<engine::Text>();
    gameObject().collectInChildren(faces_, true);
    // The search can return the object's own text too; removing it keeps it from being faded
    // twice.
    std::erase(faces_, _Text);
    if (_Text)
        for (engine::Text* face : faces_) face->setText(_Text->text());
    startRoutine(FadeAnimation(kFadeTime));
}

engine::Routine DamageTextSetting::FadeAnimation(float fadeTime) {
    std::vector<engine::Text*> texts = faces_;
    if (_Text) texts.push_back(_Text);
    for (engine::Text* text : texts)
        world().tweens().to<float>(*text, [text] { return text->color.a; }, [text](const float& a) { text->color.a = a; },
                                   0.0f, fadeTime);
    // The wait matches the tween length, so the object goes when the texts reach zero alpha.
    co_await engine::seconds(fadeTime);
    world().destroy(gameObject());
}

}  // namespace game
