#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Call.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Animator;
class LoadContext;
class Body2D;
class Collider2D;
class CuePlayer;
class RectTransform;
class SpriteRenderer;
}  // namespace engine

namespace game {

class AudioBgmManager;
class AudioSeManager;
class KindCatalogue;
class Score;

// A stage's last opponent: a pool of hit points shown as a shrinking gauge, a flash, cue and
// effect on every hit, attacks that its animation calls by name, and on the fall a fixed
// sequence that stops the battle and hands over to the sortie driver. It does not move by
// itself; its animation moves it.
class EneBossSetting : public engine::Component {
public:
    static constexpr const char* kDamageCue = "SE_In_Ene_Damage";
    static constexpr const char* kDestroyCue = "SE_In_Ene_Boss_Destroy";
    static constexpr const char* kCameraObject = "Pixel";
    static constexpr std::int32_t kCutinDamage = 10;
    static constexpr float kGaugeHeight = 40;
    static constexpr double kGaugeShowSeconds = 0.5;
    static constexpr double kFlashSeconds = 0.05;
    static constexpr int kBlinks = 10;
    static constexpr double kBlinkSeconds = 0.1;
    static constexpr float kSlowMotion = 0.25f;
    static constexpr double kLeaveSeconds = 0.5;
    static constexpr int kCursorSounds = 10;
    static constexpr double kCursorSoundSeconds = 0.05;

    // Editor fields. The hit points come from the boss's kind in the records, by its tag.
    std::shared_ptr<const KindCatalogue> _Kinds;
    std::int32_t _EneHP = 1;
    engine::Handle _EneHPGage;
    engine::ComponentHandle<engine::RectTransform> _Ammunition;
    engine::TemplateRef _DamageEffect;
    engine::TemplateRef _KnockDownEffect;
    std::vector<engine::TemplateRef> _EneBullet;  // 1st … 5th
    engine::ComponentHandle<engine::Animator> _FaceAnimation;
    engine::ComponentHandle<engine::Animator> _AttackAnimation;
    // The battle's own parts above the opponents, reached by their operations: the driver's
    // end of boss battle, the interface's clock stop and lock, the player made untouchable.
    engine::Call _IngameInitializer;
    std::vector<engine::Call> _InGameUIManager;
    engine::Call _PlayerBasicSetting;
    std::shared_ptr<const Score> _Score;

    // Taken at start-up.
    engine::CuePlayer* _AudioPlayer = nullptr;
    engine::SpriteRenderer* _AnimationObj = nullptr;
    engine::Collider2D* _Collider = nullptr;
    engine::Body2D* _Body = nullptr;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;
    engine::ComponentHandle<AudioSeManager> _AudioSeManager;
    std::int32_t _DamageCount = 0;
    float _AmmunitionWidth = 0;
    float _BossDamge = 0;

    // Reads the hit points of the kind that the boss's tag names, as its file loads.
    static void takeHitPoints(EneBossSetting& boss, engine::LoadContext& ctx);

    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;

    void EneAttack();
    void EneAttack02();
    void EneAttack03();
    void EneAttack04();
    void EneAttack05();
    void EneRushAttack();
    void EneRushAttack02();
    void EneRushAttack03();
    void EneAttackMedamaya();
    void EneAttackSoundLoop();
    // The screen-clearing item: 10 points and a blink.
    void CutinDamage();

    // Whether the fall has begun (for the dump and the tests).
    bool defeated() const { return defeated_; }

private:
    void damage(std::int32_t points);
    void fire(std::size_t slot, float rotation);
    void playCue(const char* cue);
    engine::Routine BossDamge();
    engine::Routine ActiveHpGage();
    engine::Routine flash();
    engine::Routine BossCor();
    engine::Routine cursorSounds();
    void defeat();
    engine::Routine leaveAfterSlowMotion();
    void DefeatBossCount();
    void shakeCamera();

    bool defeated_ = false;
    bool handedOver_ = false;
};

}  // namespace game
