/*
 * Keeps a clamped choice in step with its caption and builds the open list as a separate root
 * canvas. show fills that canvas with a catcher for outside clicks and one row per option, each
 * holding a DropdownItem with a handle to this dropdown and an index for choose. Every change of
 * value goes through change, whose notify flag decides whether callbacks run.
 */
#include "platform/engine/ui/Dropdown.hpp"

#include <algorithm>

#include "platform/engine/World.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/DropdownItem.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace engine {

namespace {

constexpr int kListSortOrder = 30000;  // over every canvas of the game
constexpr float kLabelPadding = 10;

RectTransform& stretch(GameObject& o, Vec2 sizeDelta = {}) {
    auto& rt = o.add<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = sizeDelta;
    return rt;
}

}  // namespace

void Dropdown::change(int v, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    // Without options last is -1, and clamp is undefined when its upper bound is below the lower,
    // so 0 is used. With three options, 5 becomes 2.
    v = last < 0 ? 0 : std::clamp(v, 0, last);
    const bool changed = v != value_;
    value_ = v;
    refreshCaption();
    if (!changed || !notify) return;
    // Copied so that a callback may alter the lists. value_ is read afresh for each listener, so
    // one that sets another value changes what later ones receive.
    const auto calls = onValueChanged;
    const auto listeners = listeners_;
    for (const Call& c : calls) c.invoke(world());
    for (const auto& l : listeners) l(value_);
}

void Dropdown::setValue(int v) { change(v, true); }
void Dropdown::setValueWithoutNotify(int v) { change(v, false); }

void Dropdown::refreshCaption() {
    if (Text* t = captionText.get())
        t->setText(value_ < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value_)] : "");
}

void Dropdown::show() {
    if (list_ || options.empty()) return;
    World& w = world();
    const Rect at = RectTransform::layoutOf(gameObject()).rect;
    const ComponentHandle<Dropdown> self(gameObject().handle(), this);
    const Image* look = get<Image>();
    const Text* caption = captionText.get();

    GameObject& root = w.createObject(gameObject().name() + " List");
    root.add<Canvas>().sortOrder = kListSortOrder;
    // Created before the rows, so they draw over it.
    GameObject& catcher = w.createObject("Blocker", &root);
    stretch(catcher);
    catcher.add<Image>().color = {0, 0, 0, 0};
    catcher.add<DropdownItem>(self, -1);

    const float rowHeight = at.height();
    // y grows upwards. With rows 40 high and three options, a control whose bottom is at 120 needs
    // 120 - 120 = 0 and opens below, with rows at 80, 40 and 0; at 100 the result is -20 and the
    // list opens above.
    const bool below = at.min.y - rowHeight * static_cast<float>(options.size()) >= 0;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const float step = rowHeight * static_cast<float>(i);
        GameObject& row = w.createObject("Item " + std::to_string(i), &root);
        auto& rt = row.add<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = at.size();
        rt.anchoredPosition = below ? Vec2{at.min.x, at.min.y - rowHeight - step} : Vec2{at.min.x, at.max.y + step};
        auto& image = row.add<Image>();
        if (look) {
            image.sprite = look->sprite;
            image.color = look->color;
        }
        if (static_cast<int>(i) == value_) image.setTint(pressedColor);  // marks the current choice
        row.add<DropdownItem>(self, static_cast<int>(i));

        GameObject& label = w.createObject("Label", &row);
        stretch(label, {-2 * kLabelPadding, 0});
        auto& text = label.add<Text>();
        text.setText(options[i]);
        // Lets clicks on the label reach the row beneath.
        text.raycastTarget = false;
        text.alignment = TextAlignment::MiddleLeft;
        if (caption) {
            text.fontSize = caption->fontSize;
            text.color = caption->color;
            text.alignment = caption->alignment;
        }
    }
    list_ = root.handle();
}

void Dropdown::hide() {
    if (GameObject* list = list_.get()) world().destroy(*list);
    list_ = {};
}

void Dropdown::choose(int index) {
    // Closed first, so callbacks run by setValue see the list gone, and one that calls show keeps
    // its new list.
    hide();
    if (index >= 0) setValue(index);
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    hide();
}

void Dropdown::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    expanded() ? hide() : show();
}

}  // namespace engine
