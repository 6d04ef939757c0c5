#pragma once
#include <vector>

#include "platform/engine/Component.hpp"

namespace engine {
class Text;
}

namespace game {

// A pop-up score number: it fades out and removes itself. Texts on its children repeat the number
// (a light face over the dark shadow of its own text, so it reads on every sky) and fade with it.
class DamageTextSetting : public engine::Component {
public:
    static constexpr float kFadeTime = 1.5f;

    engine::Text* _Text = nullptr;  // the pop-up's own text, found at start
    std::vector<engine::Text*> faces_;  // the children's texts, found at start

    void start() override;
    // Fades the text out over the time, then destroys the pop-up once that much game time passed.
    engine::Routine FadeAnimation(float fadeTime);
};

}  // namespace game
