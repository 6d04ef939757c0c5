#pragma once
#include "platform/engine/Picture.hpp"

namespace engine {

// The blur of a camera's picture: downsized (halved a number of times), softened a number of
// times, and stretched back to its size; with no softening the downsized picture goes straight
// back. The window draws its camera's picture through it.
class PictureBlur {
public:
    static Picture apply(const Picture& source, int iterations, int downResolution);

    // The picture before it is stretched back: downsized and softened.
    static Picture softened(const Picture& source, int iterations, int downResolution);
    // The steps.
    static Picture downsized(const Picture& source, int halvings);
    static Picture blurred(const Picture& source);
    static Picture stretched(const Picture& source, int width, int height);
};

}  // namespace engine
