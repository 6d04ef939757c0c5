/*
 * Copies the button's visible colour to the decoration images every frame, and decides once at
 * start-up whether the extra objects are shown.
 */
#include "opponents/SubImageColor.hpp"

#include "platform/engine/World.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "state/SaveData.hpp"

namespace game {

void SubImageColor::start() {
    _MainBtn = get<engine::Button>();
    if (!_Carubo_Flag) return;
    // Read only here, so a first victory shows after the next start-up.
    const bool beaten = SaveData::of(world()).defeatCount(kLastBoss).get() > 0;
    // Entries past the second keep their authored state, as do all of them without the flag.
    for (std::size_t i = 0; i < _SubObj.size() && i < 2; ++i)
        if (engine::GameObject* o = _SubObj[i].get()) o->setActive(beaten);
}

void SubImageColor::update() {
    const engine::Graphic* shown = _MainBtn ? _MainBtn->targetGraphic.get() : nullptr;
    // The button's target graphic comes first; the image on its own object is the fallback.
    if (!shown) shown = _MainBtn ? _MainBtn->get<engine::Image>() : nullptr;
    if (!shown) return;
    // Its colour under the button's tint; the canvas groups dim the decorations by themselves.
    const engine::Color c = shown->color, t = shown->tint();
    for (auto& sub : _SubImage)
        if (engine::Image* image = sub.get()) image->color = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

}  // namespace game
