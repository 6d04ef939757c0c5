#include "platform/engine/ReplayPlayer.hpp"

#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"

namespace engine {

ReplayPlayer::ReplayPlayer(World& world, Replay replay) : world_(world), replay_(std::move(replay)) {}

void ReplayPlayer::start() {
    if (!world_.random().restore(replay_.random)) throw ReplayError("the replay's random state is damaged");
    // The file matched this build and content, so a static that will not take its recorded value
    // is one that only the scene sets (the persistent managers' instances): the scene does so.
    const nlohmann::json now = StaticRegistry::instance().dump();
    for (const auto& [name, value] : replay_.statics.items()) {
        if (now.contains(name) && now[name] == value) continue;
        try {
            StaticRegistry::instance().set(name, value);
        } catch (const std::invalid_argument&) {
        }
    }
    if (auto* store = world_.service<KeyValueStore>()) replay_.restoreSave(*store);
    world_.time().restore(replay_.time, replay_.unscaledTime, replay_.frame, replay_.timeScale);
    world_.setFixedAccumulator(replay_.fixedAccumulator);
    world_.loadSceneNow(replay_.scene);
}

bool ReplayPlayer::step() {
    if (done()) return false;
    const auto& events = replay_.events;
    while (nextEvent_ < events.size() && events[nextEvent_].frame <= static_cast<std::int64_t>(next_))
        world_.input().report(events[nextEvent_++].event);
    world_.tick(replay_.frameTimes[next_++]);
    return true;
}

}  // namespace engine
