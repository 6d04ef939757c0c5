/*
 * Answers the back key from the active scene's entry: an entry with a "button" key clicks that
 * button if it can be used, and one without is parsed as a call at each press and invoked.
 */
#include "platform/engine/BackButton.hpp"

#include "platform/engine/Call.hpp"
#include "platform/engine/ContentError.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Button.hpp"

namespace engine {

void BackButton::press(World& world) const {
    const auto it = perScene_.find(world.activeSceneName());
    if (it == perScene_.end()) return;
    if (it->second.contains("button")) {
        // Drops the leading "@", so "@Menu/Close" is looked up as "Menu/Close".
        const std::string path = it->second["button"].get<std::string>().substr(1);
        GameObject* o = world.findByPath(path, false);
        Button* button = o ? o->get<Button>() : nullptr;
        if (!button) Log::warning("config.json: backButton." + it->first + ": no button \"" + path + "\" in the scene");
        else if (button->isInteractable()) button->click();
        return;
    }
    try {
        const Call call = content_.parseCall(it->second, "config.json: backButton." + it->first);
        call.invoke(world);
    } catch (const ContentError& e) {
        // A call that does not parse is logged here, so the error does not leave press.
        Log::error(e.what());
    }
}

}  // namespace engine
