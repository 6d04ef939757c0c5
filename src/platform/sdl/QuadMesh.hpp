#pragma once
#include <array>
#include <vector>

#include <SDL.h>

#include "platform/engine/Math.hpp"

namespace engine {

// The triangles that draw one quad. Quads with a corner that is not a finite number, or wholly
// outside the clip rectangle, give none. SDL's software rasteriser works in 32-bit integers of
// half pixels and multiplies a triangle's doubled area by its span of texels, which overflows
// (and reads outside the texture) from about 800 × 800 pixels of a texture that wide; with
// `smallTriangles` a large quad is cut into a grid of cells small enough for it, and cells
// outside the clip rectangle are left out.
class QuadMesh {
public:
    struct Quad {
        std::array<Vec2, 4> corners;  // window pixels: bottom-left, bottom-right, top-right, top-left
        std::array<Vec2, 4> uv;       // texture coordinates of those corners
        SDL_Color color;
        Vec2 texels;  // the texture's size in texels (zero without a texture)
    };

    // Replaces the mesh with the quad's triangles.
    void build(const Quad& quad, const SDL_FRect& clip, bool smallTriangles);

    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // Cells a side that the quad needs (0: it cannot be drawn safely at all).
    static int cellsPerSide(const Quad& quad);

private:
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
