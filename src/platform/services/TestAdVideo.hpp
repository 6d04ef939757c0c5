#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/services/AdService.hpp"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace services {

// The overlay of one test video, on its root object. It hands its result to the world's queue
// when it goes, so the callback runs once whatever ends it: a button, or the world shutting down
// (failed). The parts it holds are its own children, made by it and gone only with it.
class TestAdVideo : public engine::Component {
public:
    TestAdVideo(std::shared_ptr<bool> videoOpen, AdService::ResultCallback onResult);

    void onCreate() override;
    void update() override;
    void onDestroy() override;

private:
    engine::GameObject& button(const char* name, const char* label, AdResult result);
    void close(AdResult result);
    // Bounces off the edges of the video.
    void moveEgg(float dt);
    void shiftBars();

    std::shared_ptr<bool> videoOpen_;
    AdService::ResultCallback onResult_;
    std::optional<AdResult> result_;
    double elapsed_ = 0;
    bool ended_ = false;
    engine::Vec2 velocity_;
    std::vector<engine::Image*> bars_;
    engine::RectTransform* egg_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::GameObject* skip_ = nullptr;
    engine::GameObject* close_ = nullptr;
};

}  // namespace services
