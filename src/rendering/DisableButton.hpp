#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/ui/Button.hpp"

namespace game {

// Makes a button unusable and usable again from an operation (a timeline, another button).
class DisableButton : public engine::Component {
public:
    engine::ComponentHandle<engine::Button> _Button;

    // Takes the button of its own object when none is set.
    void start() override;
    void OnDisableButton() { setUsable(false); }
    void OnEnableButton() { setUsable(true); }

private:
    void setUsable(bool usable);
};

}  // namespace game
