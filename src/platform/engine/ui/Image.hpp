#pragma once
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/ui/Graphic.hpp"

namespace engine {

// A picture stretched over its element's rectangle, tinted by its colour; without a sprite it is
// a plain rectangle of the colour.
class Image : public Graphic {
public:
    SpriteRef sprite;
};

}  // namespace engine
