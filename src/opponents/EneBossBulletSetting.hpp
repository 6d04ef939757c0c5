#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class CuePlayer;
}  // namespace engine

namespace game {

// A second gun that a boss carries on one of its parts: the boss's attack animation fires it by
// name, and its bullets leave from its muzzle rather than from the boss's middle.
class EneBossBulletSetting : public engine::Component {
public:
    static constexpr float kBulletRotation = 90;

    // Editor fields.
    engine::Handle _BulletPosition;  // the muzzle
    std::vector<engine::TemplateRef> _EneBullet;
    // Taken from its own object when it is made.
    engine::CuePlayer* _AudioPlayer = nullptr;

    void onCreate() override;

    // Template number `BulletNum` (0-based) from the pool at the muzzle; a number beyond the list
    // plays the cue and fires nothing.
    void BossBulletShot(std::int32_t BulletNum);
    void EneAttack01() { BossBulletShot(0); }
    void EneAttack02() { BossBulletShot(1); }
    void EneAttack03() { BossBulletShot(2); }
    void EneRushAttack();
    void EneRushAttack02();
    void EneRushAttack03();
    void EneAttackMedamaya();

private:
    void playCue(const char* cue);
};

}  // namespace game
