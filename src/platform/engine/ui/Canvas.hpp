#pragma once
#include "platform/engine/Component.hpp"

namespace engine {

// The root of an interface tree, covering the reference screen. Root canvases draw in the order
// of their sort order (higher on top; equal orders in creation order); inside a canvas, later
// elements of the tree draw over earlier ones. A canvas inside another canvas is part of the outer
// one. A disabled canvas hides its whole tree.
class Canvas : public Component {
public:
    int sortOrder = 0;

    // The object carries a canvas and no ancestor does.
    static bool isRoot(const GameObject& object);
};

}  // namespace engine
