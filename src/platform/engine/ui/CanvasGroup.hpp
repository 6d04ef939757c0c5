#pragma once
#include "platform/engine/Component.hpp"

namespace engine {

// Settings for a whole interface subtree: its opacity multiplies down through nested groups, and
// switching off interactable or blocksRaycasts switches them off for everything under it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // What the active groups on the object and its ancestors allow.
    static float alphaAt(const GameObject& object);
    static bool interactableAt(const GameObject& object);
    static bool blocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
