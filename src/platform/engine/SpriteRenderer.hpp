#pragma once
#include <array>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Material.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

// A sprite in the world: drawn at its object's position, rotation and scale, `size` world units
// large around `pivot` (fractions of the size), tinted by its colour. Lower sorting layers draw
// first, then lower orders within a layer.
class SpriteRenderer : public Component {
public:
    SpriteRef sprite;
    Color color{};
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    // Extra drawing its components ask for: an outline, a clipping plane.
    Material material;

    // The sprite's corners in world units: bottom-left, bottom-right, top-right, top-left (before
    // flipping, which mirrors the picture inside them).
    std::array<Vec2, 4> worldCorners() const;

    // The renderers that show this frame (active, enabled, not about to go), back to front;
    // equal layer and order keep the objects' creation order.
    static std::vector<const SpriteRenderer*> drawOrder(const World& world);
};

}  // namespace engine
