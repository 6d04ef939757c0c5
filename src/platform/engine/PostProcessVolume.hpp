#pragma once
#include "platform/engine/Component.hpp"

namespace engine {

// The lens settings a camera's picture is drawn through in the window, on the camera's object.
// The defaults leave the picture as it is: in focus and undistorted.
class PostProcessVolume : public Component {
public:
    // The 2D picture lies this far in front of the lens; focused nearer or farther, it blurs.
    static constexpr float kPictureDistance = 10;

    struct DepthOfField {
        float focusDistance = kPictureDistance;
    } depthOfField;
    // Bends the picture around its middle: positive intensities bulge it like a fish-eye, negative
    // ones pinch it; the multipliers scale the bend along each axis.
    struct LensDistortion {
        float intensity = 0;  // -100 … 100
        float xMultiplier = 1;
        float yMultiplier = 1;
    } lensDistortion;

    // How blurred the picture is, 0 (sharp) … 1, from how far the focus is off the picture.
    float defocus() const;
};

}  // namespace engine
