#pragma once

namespace engine {

class World;

// Draws a frame of the world; the window provides one, headless runs none.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(World& world) = 0;
};

}  // namespace engine
