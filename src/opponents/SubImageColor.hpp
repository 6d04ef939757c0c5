#pragma once
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

// Keeps decoration images in the colour their button shows (pressed, disabled), and may keep two
// extra objects hidden until the last boss has been beaten once.
class SubImageColor : public engine::Component {
public:
    static constexpr int kLastBoss = 103;

    std::vector<engine::ComponentHandle<engine::Image>> _SubImage;
    std::vector<engine::Handle> _SubObj;
    bool _Carubo_Flag = false;
    engine::Button* _MainBtn = nullptr;  // taken at start-up

    void start() override;
    void update() override;
};

}  // namespace game
