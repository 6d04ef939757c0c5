#pragma once
#include <vector>

namespace engine {

class Graphic;
class World;

// The interface graphics that show this frame, back to front: root canvases by sort order, each
// tree depth-first with later siblings over earlier ones. Inactive objects, disabled graphics,
// disabled canvases and objects about to be destroyed are left out.
class UiDrawOrder {
public:
    static std::vector<Graphic*> collect(const World& world);
};

}  // namespace engine
