#pragma once
#include <map>
#include <vector>

#include "platform/engine/Handle.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Touch.hpp"

namespace engine {

class World;

// Turns a frame's touches into pointer events on the interface: a touch that begins presses the
// element that takes it, its moves drag that element, its end releases it and, over the same
// element, clicks it. A begin also takes the focus from an input field it does not press.
class PointerDispatcher {
public:
    void dispatch(World& world, const std::vector<Touch>& touches);

private:
    struct Press {
        Handle target;
        Vec2 at;
    };
    void begin(World& world, const Touch& t);
    void drag(const Touch& t);
    void end(World& world, const Touch& t, bool released);

    std::map<int, Press> presses_;
};

}  // namespace engine
