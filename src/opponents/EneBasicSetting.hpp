#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"

namespace engine {
class Animator;
class CuePlayer;
}  // namespace engine

namespace game {

// What every ordinary enemy shares: the first shot or invincible ram defeats it, a "Respawn"
// boundary sends it back to the pool, its picture may spin, and it fires the bullets its movement
// asks for. Scoring belongs to the shots.
class EneBasicSetting : public engine::Component {
public:
    static constexpr const char* kDefeatCue = "SE_In_Ene_Zako_Destroy";
    static constexpr float kSpinDegreesPerFrame = 5;
    static constexpr double kDefeatSeconds = 0.5;
    static constexpr float kBulletRotation = 90;

    engine::TemplateRef _DamageEffect;
    std::vector<engine::TemplateRef> _EneBulletType;
    bool _RotateOdj_Flag = false;
    // Taken from the enemy's own object when it is made.
    engine::CuePlayer* _AudioPlayer = nullptr;
    engine::Animator* _EneNomalController = nullptr;
    std::string _GameOdjTag;
    bool _TutorialFlag = false;

    void onCreate() override;
    void start() override;
    void onSpawned() override;
    void lateUpdate() override;
    void onTriggerEnter(engine::GameObject& other) override;

    // Starts the defeat: cue, effect, defeat animation, no more contacts, back to the pool 0.5 s later.
    void DestroyEneObj();
    void EneBulletAttack01();
    void EneBulletAttack02();
    void EneBulletAttack03();

private:
    engine::Routine defeatSequence();
    // Hands out the slot-th bullet template (1-based); an unfilled slot fires nothing.
    void fireBullet(std::size_t slot);
    // Collider and physics body together: on while the enemy can be touched.
    void setTouchable(bool on);
};

}  // namespace game
