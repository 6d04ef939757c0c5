#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

// Keeps an interface element (the boss's gauge) just above and right of the object it follows.
class EneBossUIConfig : public engine::Component {
public:
    static constexpr float kOffset = 0.1f;
    static constexpr const char* kCameraObject = "Pixel";

    engine::Handle _TargetObj;
    // The battle camera; the object named "Pixel" when left empty.
    engine::ComponentHandle<engine::Camera> _PixelCamera;
    engine::RectTransform* _UiImage = nullptr;  // taken at start-up

    void start() override;
    void update() override;
};

}  // namespace game
