/*
 * Registers the rendering components with the shared component registry, giving each type, field
 * and operation a string name. Registration creates no component; it only records types and member
 * pointers.
 */
#include "rendering/RenderingRegistration.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "rendering/ClippingPlane.hpp"
#include "rendering/DisableButton.hpp"
#include "rendering/OutlineTest.hpp"
#include "rendering/PPBlur.hpp"
#include "rendering/PPDepthNormals.hpp"
#include "rendering/ReplacementDepth.hpp"
#include "rendering/ReplacementOverDraw.hpp"

namespace game {

void registerRendering() {
    auto& r = engine::ComponentRegistry::instance();
    // The operations are the public wrappers without arguments, since setUsable is private and
    // takes a flag.
    r.add<DisableButton>("DisableButton")
        .field("_Button", &DisableButton::_Button)
        .op("OnDisableButton", &DisableButton::OnDisableButton)
        .op("OnEnableButton", &DisableButton::OnEnableButton);
    r.add<ReplacementDepth>("ReplacementDepth").field("DepthColor", &ReplacementDepth::DepthColor);
    r.add<ReplacementOverDraw>("ReplacementOverDraw").field("OverDrawColor", &ReplacementOverDraw::OverDrawColor);
    r.add<PPBlur>("PPBlur").field("Iterations", &PPBlur::Iterations).field("DownResolution", &PPBlur::DownResolution);
    // Has no settings, so only the type is registered.
    r.add<PPDepthNormals>("PPDepthNormals");
    r.add<OutlineTest>("OutlineTest").field("duration", &OutlineTest::duration).field("targetColor", &OutlineTest::targetColor);
    // The plane itself comes from the object's transform, so the sprite is the only field.
    r.add<ClippingPlane>("ClippingPlane").field("mat", &ClippingPlane::mat);
}

}  // namespace game
