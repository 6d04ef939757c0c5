/*
 * Opens and closes a screen's popups by index and registers those actions as named operations for
 * content. Every access goes through indexProblem, which serves both the check attached to each
 * operation and the error logged at run time. Opening and closing also stop the popup's tweens, so
 * a quick open and close can't leave it at a half-grown size.
 */
#include "frontend/PopupHedeManager.hpp"

#include <string>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "state/NumberText.hpp"

namespace game {

// An index fails when it is out of range or when its slot holds no live object; the valid case
// returns an empty string.
std::string PopupHedeManager::indexProblem(int index) const {
    if (index >= 0 && index < static_cast<int>(_Popup.size()) && _Popup[static_cast<std::size_t>(index)].get())
        return {};
    return "popup " + std::to_string(index) + " is not in the screen's popup list (" + std::to_string(_Popup.size()) +
           " popups)";
}

engine::GameObject* PopupHedeManager::popup(int index) const {
    if (const std::string problem = indexProblem(index); !problem.empty()) {
        engine::Log::error("PopupHedeManager \"" + gameObject().path() + "\": " + problem);
        return nullptr;
    }
    return _Popup[static_cast<std::size_t>(index)].get();
}

void PopupHedeManager::setBackground(bool shown) {
    if (engine::GameObject* bg = _UIBackGround.get()) bg->setActive(shown);
}

void PopupHedeManager::open(int index) {
    engine::GameObject* p = popup(index);
    // The background follows the call, not the popup: it comes on even if the index was refused.
    setBackground(true);
    if (!p) return;
    p->setActive(true);
    auto& tweens = world().tweens();
    // A tween left from an earlier opening would go on writing the scale against the new one.
    tweens.killAll(*p);
    p->transform().setLocalScale({0.85f, 0.85f, 1});
    // Unscaled time lets the popup grow from 0.85 to 1 even while the game's time scale is 0.
    tweens.scale(*p, {1, 1, 1}, kPopSeconds).ease(engine::Ease::OutQuad).unscaled();
}

void PopupHedeManager::close(int index) {
    closeOnly(index);
    setBackground(false);
}

void PopupHedeManager::closeOnly(int index) {
    if (engine::GameObject* p = popup(index)) {
        world().tweens().killAll(*p);
        // Closing in mid-growth would otherwise leave the popup below full size for code that
        // activates it without open.
        p->transform().setLocalScale({1, 1, 1});
        p->setActive(false);
    }
}

void PopupHedeManager::onOnlyUIBackGround() { setBackground(true); }
void PopupHedeManager::offOnlyUIBackGround() { setBackground(false); }

void PopupHedeManager::registerType() {
    auto b = engine::ComponentRegistry::instance()
                 .add<PopupHedeManager>("PopupHedeManager")
                 .field("_Popup", &PopupHedeManager::_Popup)
                 .field("_UIBackGround", &PopupHedeManager::_UIBackGround)
                 .op("onOnlyUIBackGround", &PopupHedeManager::onOnlyUIBackGround)
                 .op("offOnlyUIBackGround", &PopupHedeManager::offOnlyUIBackGround);
    for (int k = 0; k < kIndices; ++k) {
        const std::string digits = NumberText::zeroPadded(k, 2);
        // The lambdas outlive the loop, so k is captured by value.
        auto check = [k](const PopupHedeManager& m) { return m.indexProblem(k); };
        // Index 10's opening operation is spelt with three digits; every other name uses two.
        b.op("onPopup" + (k == 10 ? std::string("010") : digits), [k](PopupHedeManager& m) { m.open(k); }, check);
        b.op("offPopup" + digits, [k](PopupHedeManager& m) { m.close(k); }, check);
        // Index 3 thus gets onPopup03, offPopup03 and offPopup03Only.
        b.op("offPopup" + digits + "Only", [k](PopupHedeManager& m) { m.closeOnly(k); }, check);
    }
}

}  // namespace game
