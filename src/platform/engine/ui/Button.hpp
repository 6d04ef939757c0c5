#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Call.hpp"
#include "platform/engine/ui/Selectable.hpp"

namespace engine {

// A control that runs its calls, then its code listeners, when clicked while usable.
class Button : public Selectable {
public:
    std::vector<Call> onClick;

    void addClickListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeClickListeners() { listeners_.clear(); }
    // What a click does, also for code that presses the button itself.
    void click();

    void onPointerClick(const PointerEvent&) override;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
