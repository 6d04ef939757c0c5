/*
 * Plays a controller's states on one game object. Each update enters the default state if there is
 * none, advances the clip while firing events and setting curves, and then looks for a transition.
 * The current state is a pointer into the controller's state list, while parameter values and
 * object handles sit in vectors indexed like the controller's own lists. Behaviours and events may
 * call back into the animator, so an entry counter tells the running code when its state has been
 * replaced.
 */
#include "platform/engine/Animator.hpp"

#include <algorithm>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"

namespace engine {
namespace {

// Frame times add up in floats; the clip counts as at a moment this close to it.
constexpr float kTimeSlack = 1e-5f;

const char* parameterKind(AnimatorController::ParameterType type) {
    return type == AnimatorController::ParameterType::Bool ? "a bool" : "an int";
}

}  // namespace

// The new controller is stored before reset, which fills the values from its parameters. Handles
// must be bound again because slot numbers belong to one controller, and the old state pointer
// must go because it points into the previous controller.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    bound_ = false;
    reset();
}

void Animator::reset() {
    state_ = nullptr;
    time_ = 0;
    passes_ = 0;
    // Counting a reset as an entry stops an event or behaviour loop still running further up the
    // stack from going on with the state just cleared.
    ++entries_;
    values_.clear();
    if (controller_)
        for (const auto& p : controller_->parameters) values_.push_back(p.initial);
}

std::optional<std::size_t> Animator::parameter(const std::string& name, Type type) const {
    const std::string where = "animator on \"" + gameObject().path() + "\": ";
    if (!controller_) {
        Log::warning(where + "no controller for parameter \"" + name + "\"");
        return std::nullopt;
    }
    const auto index = controller_->findParameter(name);
    if (!index) {
        Log::warning(where + "no parameter \"" + name + "\"");
        return std::nullopt;
    }
    // The type must match exactly even though both kinds are stored as int, so setInteger on a
    // bool parameter is logged and ignored.
    if (controller_->parameters[*index].type != type) {
        Log::warning(where + "parameter \"" + name + "\" is not " + parameterKind(type));
        return std::nullopt;
    }
    return index;
}

void Animator::setInteger(const std::string& name, int value) {
    if (auto i = parameter(name, Type::Int)) values_[*i] = value;
}

int Animator::getInteger(const std::string& name) const {
    const auto i = parameter(name, Type::Int);
    return i ? values_[*i] : 0;
}

void Animator::setBool(const std::string& name, bool value) {
    if (auto i = parameter(name, Type::Bool)) values_[*i] = value ? 1 : 0;
}

bool Animator::getBool(const std::string& name) const {
    const auto i = parameter(name, Type::Bool);
    return i && values_[*i] != 0;
}

void Animator::play(const std::string& state) {
    const auto index = controller_ ? controller_->findState(state) : std::nullopt;
    if (!index) {
        Log::error("animator on \"" + gameObject().path() + "\": no state \"" + state + "\" to play");
        return;
    }
    enter(*index);
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return state_ ? state_->name : none;
}

float Animator::normalizedTime() const {
    if (!state_) return 0;
    // A clip without length counts as one finished pass, which also avoids dividing by zero; an
    // exit time of 1 is met at once.
    if (state_->length <= 0) return 1;
    // With two passes done and 0.5 s into a 2 s clip this gives 2 + 0.25 = 2.25.
    return static_cast<float>(passes_) + time_ / state_->length;
}

void Animator::onDisable() { reset(); }

void Animator::update() {
    if (!controller_) return;
    // Events and behaviours may replace the controller; this one stays alive until the update ends.
    const auto controller = controller_;
    if (!state_) enter(controller->defaultState);
    // Still null if a behaviour or event run by the entry replaced the controller or otherwise
    // reset the animator.
    if (!state_) return;
    advance(unscaledTime ? world().time().unscaledDeltaTime() : world().time().deltaTime());
    takeTransition();
}

// A behaviour may call play, which runs a whole nested entry; the outer one then sees a different
// count and leaves without touching the newer state.
void Animator::enter(std::size_t index) {
    // The copy keeps the behaviour list alive while it is being walked, even if a behaviour swaps
    // the controller.
    const auto controller = controller_;
    bindObjects();
    const unsigned entry = ++entries_;
    state_ = &controller->states[index];
    time_ = 0;
    passes_ = 0;
    for (const auto& behaviour : state_->behaviours) {
        behaviour(*this);
        if (entries_ != entry) return;
    }
    applyCurves();
    // The lower bound of -1 lets events at time 0 through, since the range excludes its lower end.
    fireEvents(-1, 0);
}

// One long step is split at each loop end. With length 1, time 0.9 and dt 0.3, it fires (0.9, 1],
// counts a pass, fires the events at 0, and then fires (0, 0.2]. It stops as soon as an event
// changes the state.
void Animator::advance(float dt) {
    const AnimatorController::State& s = *state_;
    float to = time_ + dt;
    // A looped clip of zero length must not get in here, as the loop below would never use up the
    // step.
    if (s.loop && s.length > 0) {
        while (to + kTimeSlack >= s.length) {
            const float from = time_;
            // Set before firing, so that an event reading normalizedTime sees the end of the pass.
            time_ = s.length;
            if (!fireEvents(from, s.length)) return;
            ++passes_;
            time_ = 0;
            // The slack can end a pass slightly early, which would leave a tiny negative
            // remainder.
            to = std::max(0.0f, to - s.length);
            if (!fireEvents(-1, 0)) return;
        }
    } else {
        // A finished clip stays at its length; later updates fire an empty range, so its last
        // events do not repeat.
        to = std::min(to, s.length);
    }
    const float from = time_;
    time_ = to;
    if (!fireEvents(from, to)) return;
    applyCurves();
}

bool Animator::fireEvents(float after, float upTo) {
    const AnimatorController::State* state = state_;
    const unsigned entry = entries_;
    for (const auto& event : state->events) {
        // Both ends shifted by the slack, so that passes still split the clip without overlap.
        if (event.time <= after + kTimeSlack) continue;
        // Stopping here relies on the events being sorted by time at load.
        if (event.time > upTo + kTimeSlack) break;
        invoke(event);
        if (entries_ != entry) return false;
    }
    return true;
}

void Animator::invoke(const AnimatorController::Event& event) {
    if (GameObject* target = objects_[event.object].get()) event.call.invokeOn(*target);  // a missing object was logged when bound
}

void Animator::applyCurves() {
    for (const auto& curve : state_->curves)
        if (GameObject* o = objects_[curve.object].get()) curve.set(*o, curve.valueAt(time_));
}

bool Animator::ready(const AnimatorController::Transition& t) const {
    if (t.exitTime && normalizedTime() + kTimeSlack < *t.exitTime) return false;
    // A transition without conditions is ready as soon as its exit time, if it has one, is
    // reached.
    return std::all_of(t.conditions.begin(), t.conditions.end(), [this](const auto& c) { return c.holds(values_); });
}

void Animator::takeTransition() {
    if (!state_) return;
    // Valid because the state pointer always refers to an element of the current controller's
    // list; setController clears it on a swap.
    const auto current = static_cast<std::size_t>(state_ - controller_->states.data());
    // Skipping the current state keeps a condition that stays true from restarting its target on
    // every update.
    for (const auto& t : controller_->anyStateTransitions)
        if (t.to != current && ready(t)) {
            enter(t.to);
            return;
        }
    for (const auto& t : state_->transitions)
        if (ready(t)) {
            enter(t.to);
            return;
        }
}

void Animator::bindObjects() {
    // Bound once per controller; disabling the animator keeps the handles.
    if (bound_) return;
    bound_ = true;
    objects_.clear();
    for (const auto& path : controller_->objects) {
        GameObject* o = path.empty() ? &gameObject() : gameObject().findChild(path);
        if (!o) Log::error("animator on \"" + gameObject().path() + "\": no object \"" + path + "\" below it");
        // A missing object still takes a slot, so that later indexes match the controller's object
        // list.
        objects_.push_back(o ? o->handle() : Handle());
    }
}

}  // namespace engine
