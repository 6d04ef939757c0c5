#pragma once
#include <cstdint>

#include "platform/engine/PlacedShape.hpp"

namespace engine {

// One collider taking part in a step.
struct TriggerProxy {
    PlacedShape shape;
    Bounds bounds;
    std::uint16_t category;  // the bit of its layer
    std::uint16_t mask;      // the layers it may touch
    // What it rests on: shapes of one body never touch, nor do two resting on nothing (null).
    const void* body;

    bool layersMeet(const TriggerProxy& o) const { return (mask & o.category) && (o.mask & category); }
    bool mayTouch(const TriggerProxy& o) const { return layersMeet(o) && body != o.body; }
};

}  // namespace engine
