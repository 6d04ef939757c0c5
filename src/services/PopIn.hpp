#pragma once

namespace engine {
class GameObject;
}

namespace game {

// How the result screen reveals a part: it appears transparent at seven times its size and
// settles to its size and full opacity in half a second. The part's CanvasGroup carries the
// opacity.
class PopIn {
public:
    static constexpr float kSeconds = 0.5f;
    static constexpr float kStartScale = 7.0f;

    static void play(engine::GameObject& part, float endScale = 1.0f);
};

}  // namespace game
