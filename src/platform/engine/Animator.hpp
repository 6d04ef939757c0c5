#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AnimatorController.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {

// Runs an animation controller on its object, in update, on game time (or real time, for
// popups that play while the game is frozen). The default state is entered on the first update
// after the animator is enabled; disabling it forgets its state and parameters. Entering a state
// runs its behaviours, then starts its clip at 0. An event fires once each time the clip's time
// passes it, on every pass of a looped clip; an event at 0 fires on entry and at every loop.
// At most one transition is taken per update, after the clip has advanced.
class Animator : public Component {
public:
    bool unscaledTime = false;

    std::shared_ptr<const AnimatorController> controller() const { return controller_; }
    void setController(std::shared_ptr<const AnimatorController> controller);

    // Unknown names and the wrong type are logged and change nothing; getters then read 0/false.
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    // Enters the state now, from its beginning, even when it is the current one.
    void play(const std::string& state);
    // "" before the first state is entered.
    const std::string& currentState() const;
    // Passes of the current clip so far: 0.5 halfway through the first, 2.25 into the third.
    float normalizedTime() const;

    void onDisable() override;
    void update() override;

private:
    using Type = AnimatorController::ParameterType;

    // The slot of a parameter of that type, or nothing (logged).
    std::optional<std::size_t> parameter(const std::string& name, Type type) const;
    void reset();
    void bindObjects();
    void enter(std::size_t state);
    void advance(float dt);
    // Fires the events of the current clip in (after, upTo]; false when one of them changed the state.
    bool fireEvents(float after, float upTo);
    void invoke(const AnimatorController::Event& event);
    void applyCurves();
    void takeTransition();
    bool ready(const AnimatorController::Transition& t) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<int> values_;
    std::vector<Handle> objects_;
    bool bound_ = false;
    const AnimatorController::State* state_ = nullptr;
    float time_ = 0;
    int passes_ = 0;
    // Bumped on every entry, so an event or behaviour that changes the state is seen.
    unsigned entries_ = 0;
};

}  // namespace engine
