#pragma once
#include <functional>
#include <map>
#include <string>

namespace engine {

class Animator;

// Named behaviours that an animator state runs each time it is entered, before its clip starts
// (what picks a random attack motion: it sets a parameter that the state's transitions read).
// The game registers them at start-up; an animator file naming an unknown one does not load.
class AnimatorBehaviours {
public:
    using Behaviour = std::function<void(Animator&)>;

    static AnimatorBehaviours& instance();
    void add(const std::string& name, Behaviour behaviour) { behaviours_[name] = std::move(behaviour); }
    const Behaviour* find(const std::string& name) const;

private:
    std::map<std::string, Behaviour> behaviours_;
};

}  // namespace engine
