#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Camera.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/Math.hpp"
#include "state/Score.hpp"

namespace game {

// What the normal and the charge bullet share: the points table, the pop-up number shown on an
// interface layer found by name, and the scoring of one defeat.
class PlayerBulletBase : public engine::Component {
public:
    std::shared_ptr<const Score> _Score;  // editor
    engine::TemplateRef _DamageText;      // editor: the pop-up number
    engine::Handle _DamageCanvas;         // the layer that receives the pop-up numbers
    engine::ComponentHandle<engine::Camera> _PixelCamera;
    bool _TutorialFlag = false;

    void start() override;

    // Back to the object pool.
    void PlayerBulletDestory();

protected:
    // The name of the interface layer this kind of bullet shows its numbers on.
    virtual const char* damageLayerName() const = 0;
    // Finds the layer, the camera of "Pixel" and whether this is the tutorial, once. Contacts
    // may come before the first start of a freshly pooled copy, so they call it too.
    void lookUpScene();
    // The enemy number that this shot defeats on touching the tag, if any.
    std::optional<int> defeatedEnemy(std::string_view tag) const;
    std::int32_t pointsOf(int enemyNumber) const;
    // Outside the tutorial, the defeat counter of the kind and the sortie score grow.
    void countDefeatCounter(int enemyNumber) const;
    void addScore(std::int32_t points) const;
    // "+value" on the layer, over the world point.
    void popUp(std::int32_t value, engine::Vec3 world);

private:
    bool sceneKnown_ = false;
};

}  // namespace game
