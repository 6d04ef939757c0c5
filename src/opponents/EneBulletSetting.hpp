#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"

namespace engine {
class CuePlayer;
}  // namespace engine

namespace game {

// An enemy bullet's contacts: shot down by the player's shots and the invincible player, sent
// back to the pool by a "Respawn" boundary, untouched by everything else (it flies on through
// the vulnerable player, who takes the damage on its own side).
class EneBulletSetting : public engine::Component {
public:
    static constexpr const char* kShotDownCue = "SE_In_Ene_Zako_Destroy";

    engine::TemplateRef _DamageEffect;
    engine::CuePlayer* _AudioPlayer = nullptr;  // taken at start-up

    void start() override;
    void onSpawned() override;
    void onTriggerEnter(engine::GameObject& other) override;

private:
    void shotDown();
};

}  // namespace game
