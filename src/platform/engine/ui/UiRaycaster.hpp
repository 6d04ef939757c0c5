#pragma once
#include "platform/engine/Math.hpp"

namespace engine {

class GameObject;
class Graphic;
class World;

// Finds what a touch at a screen point lands on.
class UiRaycaster {
public:
    // The top-most raycast target under the point whose canvas groups let touches through.
    static Graphic* topmostAt(const World& world, Vec2 screen);
    // The object that takes the touch: the top-most target's nearest object, itself or a parent,
    // with an active pointer handler. nullptr when nothing is hit or the hit element's tree
    // takes no touches (it still hides what is beneath).
    static GameObject* handlerAt(const World& world, Vec2 screen);
};

}  // namespace engine
