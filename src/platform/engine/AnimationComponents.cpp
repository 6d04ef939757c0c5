/*
 * Ties animation into content loading by giving the two animation asset kinds a loader each and
 * publishing the two components with the names that content uses for their settings and
 * operations.
 */
#include "platform/engine/AnimationComponents.hpp"

#include "platform/engine/Animator.hpp"
#include "platform/engine/AssetTypes.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/TimelinePlayer.hpp"

namespace engine {

void registerAnimationComponents() {
    auto& assets = AssetTypes::instance();
    assets.add("timeline", "timelines", [](const nlohmann::json& file, LoadContext& ctx) -> AssetRef {
        // The typed pointer from the loader is wrapped in an AssetRef, so both kinds register with
        // the same function signature.
        return AssetRef::of(TimelineAsset::load(file, ctx));
    });
    assets.add("animator", "animators", [](const nlohmann::json& file, LoadContext& ctx) -> AssetRef {
        return AssetRef::of(AnimatorController::load(file, ctx));
    });

    auto& components = ComponentRegistry::instance();
    components.add<TimelinePlayer>("TimelinePlayer")
        .property("timeline", &TimelinePlayer::timeline, &TimelinePlayer::setTimeline)
        .field("playOnStart", &TimelinePlayer::playOnStart)
        .field("onFinished", &TimelinePlayer::onFinished)
        .op("Play", &TimelinePlayer::play)
        .op("Pause", &TimelinePlayer::pause)
        .op("Resume", &TimelinePlayer::resume)
        .op("Stop", &TimelinePlayer::stop);
    // The controller goes through its setter rather than a plain field because setController must
    // also drop old bindings and state.
    components.add<Animator>("Animator")
        .property("controller", &Animator::controller, &Animator::setController)
        .field("unscaledTime", &Animator::unscaledTime);
}

}  // namespace engine
