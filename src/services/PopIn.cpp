/*
 * Activates a part, then restarts its scale tween and, if it has a CanvasGroup, its opacity tween.
 */
#include "services/PopIn.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/CanvasGroup.hpp"

namespace game {

void PopIn::play(engine::GameObject& part, float endScale) {
    part.setActive(true);
    engine::TweenManager& tweens = part.world().tweens();
    // Ends tweens from an earlier play first, so they cannot fight the new start scale.
    tweens.killAll(part);
    part.transform().setLocalScale({kStartScale, kStartScale, 1});
    tweens.scale(part, {endScale, endScale, 1}, kSeconds).ease(engine::Ease::OutExpo);
    if (auto* group = part.get<engine::CanvasGroup>()) {
        // The opacity tween belongs to the group, not the part, so it is ended separately.
        tweens.killAll(*group);
        group->alpha = 0;
        tweens.to<float>(
                  *group, [group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 1.0f,
                  kSeconds)
            .ease(engine::Ease::OutExpo);
    }
}

}  // namespace game
