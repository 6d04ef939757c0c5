/*
 * Registers the interface components, along with the camera, post-process volume and sprite
 * renderer, in the shared ComponentRegistry, each under a name and most with named fields. A field
 * binds straight to a member, while a property goes through a getter and a setter. Two templates
 * add the fields that graphics and controls inherit and hand the builder back, so the type's own
 * fields can follow. The strings are independent of the C++ names: renaming a member leaves them
 * alone, and changing a string changes the registered name.
 */
#include "platform/engine/ui/UiComponents.hpp"

#include "platform/engine/Camera.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/PostProcessVolume.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/Dropdown.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/PointerTrigger.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"

namespace engine {

namespace {

// Adds the fields inherited from Graphic. T stays the concrete type, so a member such as
// Image::sprite can still be chained after it.
template <class T>
ComponentTypeBuilder<T> graphic(ComponentTypeBuilder<T> b) {
    return b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

// Adds the fields inherited from Selectable, so that the button, input field and drop-down share
// the same names for them. A new field of Selectable needs registering only here.
template <class T>
ComponentTypeBuilder<T> selectable(ComponentTypeBuilder<T> b) {
    return b.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
}

}  // namespace

void registerUiComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot);
    r.add<Canvas>("Canvas").field("sortOrder", &Canvas::sortOrder);
    r.add<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    graphic(r.add<Image>("Image")).field("sprite", &Image::sprite);
    // The string itself is private, so it is registered through its accessors. setText only stores
    // it; the tags are read at the next call of lines().
    graphic(r.add<Text>("Text"))
        .property("text", &Text::text, &Text::setText)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText);
    selectable(r.add<Button>("Button")).field("onClick", &Button::onClick);
    // Bound to the quiet setter, so setting the text through the registry runs no onValueChanged
    // calls, though it still cuts to the limit and refreshes the display.
    selectable(r.add<InputField>("InputField"))
        .property("text", &InputField::text, &InputField::setTextWithoutNotify)
        .field("characterLimit", &InputField::characterLimit)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit);
    // As with the input field's text, the value is bound to the WithoutNotify setter.
    selectable(r.add<Dropdown>("Dropdown"))
        .field("options", &Dropdown::options)
        .field("captionText", &Dropdown::captionText)
        .property("value", &Dropdown::value, &Dropdown::setValueWithoutNotify)
        .field("onValueChanged", &Dropdown::onValueChanged);
    // The registered names lack the members' Calls ending, which the class needs because
    // onPointerDown and the others are already its handler methods.
    r.add<PointerTrigger>("PointerTrigger")
        .field("onPointerDown", &PointerTrigger::onPointerDownCalls)
        .field("onPointerUp", &PointerTrigger::onPointerUpCalls)
        .field("onPointerClick", &PointerTrigger::onPointerClickCalls);
    // The name "main" stands for the member isMain.
    r.add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("main", &Camera::isMain)
        .field("backgroundColor", &Camera::backgroundColor);
    // Registered by name alone, without fields.
    r.add<PostProcessVolume>("PostProcessVolume");
    r.add<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingLayer", &SpriteRenderer::sortingLayer)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("size", &SpriteRenderer::size)
        .field("pivot", &SpriteRenderer::pivot);
}

}  // namespace engine
