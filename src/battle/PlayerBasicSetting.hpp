#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/InGameUIManager.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ParticleEffect.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/audio/AudioTypes.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "state/SortieRecord.hpp"

namespace engine {
class CuePlayer;
struct Touch;
}  // namespace engine

namespace game {

class AudioBgmManager;

// The character of the battle and the tutorial: it keeps its horizontal place, fires a normal
// shot toward each tap in the shooting area and a charge shot straight ahead when a long press
// on the charge area is released, both paid from the bullet gauge. Its statics belong to the
// sortie record.
class PlayerBasicSetting : public engine::Component {
public:
    static constexpr const char* kShootCue = "SE_In_Player_Shoot";
    static constexpr const char* kChargeShootCue = "SE_In_Player_ChargeShoot";
    static constexpr const char* kChargeStartCue = "SE_In_Player_ChargeStart";
    static constexpr const char* kChargeStartShortCue = "SE_In_Player_ChargeStart_Short";
    // Equipment item 3 charges this much faster.
    static constexpr float kQuickChargeDivisor = 1.5f;
    static constexpr int kQuickChargeItem = 3;
    static constexpr const char* kHealCue = "SE_In_CutIn_Heel";
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kInvincibleTag = "Player_Invincible";
    static constexpr float kStarSeconds = 10;
    // The star stays on this long after its time has run out, while its music fades.
    static constexpr float kStarEndSeconds = 1.5f;
    static constexpr float kProtectionSeconds = 1.5f;
    static constexpr float kGameOverDelaySeconds = 0.5f;
    static constexpr float kBlinkStepSeconds = 0.1f;
    static constexpr int kBlinkCount = 11;
    static constexpr float kIconSeconds = 2;
    static constexpr float kOverlayAlpha = 0.6f;
    static constexpr float kOverlayFadeSeconds = 1;
    // Far less than a frame, far more than the rounding of summed frame times.
    static constexpr float kChargeTimeTolerance = 1e-4f;

    // Editor fields.
    bool _DebugStart = false;
    std::int32_t _DebugItemID = 0;
    float _Speed = 9;
    float _TimeCount = 0.15f;
    float _ShootGageDown = 40;
    float _ShootTapAreaLeft = -2.84f;
    float _ShootTapAreaTop = 1.8f;
    engine::ComponentHandle<InGameUIManager> _InGameUIManager;
    engine::ComponentHandle<engine::RectTransform> _BulletGage;
    engine::ComponentHandle<engine::ParticleEffect> _TapEffectDown;
    engine::ComponentHandle<engine::ParticleEffect> _TapEffectUp;
    engine::TemplateRef _GameOverDamageEffect;
    engine::Handle _TkgIcon;
    engine::Handle _ShotGuideLine;
    // The costumes: hidden when the character is destroyed, blinking while it is protected.
    engine::Handle _PlayerPicture;
    engine::ComponentHandle<engine::SpriteRenderer> _BlackOverlay;
    std::vector<engine::TemplateRef> _PlayerBullet;  // [0] normal, [1] charge
    std::vector<engine::ComponentHandle<engine::ParticleEffect>> _ChargeEffect_01;
    std::vector<engine::ComponentHandle<engine::ParticleEffect>> _ChargeEffect_02;
    std::vector<engine::ComponentHandle<engine::ParticleEffect>> _StatusEffect;

    // State.
    engine::Vec3 mouseWorldPos{};
    engine::Handle _BulletClone_Normal;
    engine::CuePlayer* _AudioPlayer = nullptr;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;
    std::int32_t _ShieldDamage = 0;
    std::int32_t _ShieldCount = 1;  // editor
    std::int32_t _ID_SelectItem01 = 0;
    float _EnableStarTime = 0;
    float _TimeKeeper = 0;  // cool-down left; may go below 0
    bool _InvisiblePlayer_Flag = false;
    bool _Flag_Star = false;
    bool _Flag_Shield = false;
    engine::CueHandle _SoundEffectPlayback;
    // The charge effects in use: [0] building, [1] complete, [2] release.
    std::array<engine::ComponentHandle<engine::ParticleEffect>, 3> _ChargeEffect;
    std::string _ChargeStartSe;
    bool _Flag_BulletCharge = false;
    float _ChargeTimeKeeper = 0;
    float _ChargeStartWaitTime = 0.4f;  // editor
    float _ChargeTime = 1.5f;           // editor
    float _ChargeShootGageDown = 150;   // editor

    // True while a tap may fire a normal shot (the name reads the other way).
    static inline bool& _IgnorePlayerShot = SortieRecord::current().normalShotsAllowed;
    // Hits that cost a life in this sortie; the driver zeroes it when a sortie starts.
    static inline std::int32_t& _PlayerDamageCount = SortieRecord::current().damageCount;

    static bool IgnorePlayerShot() { return _IgnorePlayerShot; }
    static void IgnorePlayerShot(bool v) { _IgnorePlayerShot = v; }
    static std::int32_t PlayerDamageCount() { return _PlayerDamageCount; }
    static void PlayerDamageCount(std::int32_t v) { _PlayerDamageCount = v; }

    void start() override;
    void update() override;
    void onTriggerEnter(engine::GameObject& other) override;

    void GetShootingStar();
    void DisableStarTime();
    void PlayerEneDamage();
    void InvisiblePlayer();
    void ShowIcon();
    void IconShowTime();
    void DisableBlackPanel();
    void isInvinciblePlayer();
    // The heal sound and sparkle of the full recovery and the continue.
    void onUseItemID05();
    // Special item 6: star, shield or a full gauge, drawn from the world's seeded source.
    void onUseItemID06();
    // The pictures shown or hidden (game over, continue) and the collider switched.
    void showPicture(bool shown);
    void setTouchable(bool on);

    // The press on the charge area begins and ends.
    void onPointerDown();
    void onPointerUp();
    void MultiTapSystem();
    void PlayerNomalShoot();
    void PlayerChargeShoot();

    // The gauge as the bar shows it; 0 without a bar.
    float gauge() const;
    void setGauge(float value);
    // Takes the sortie's equipment item again: the debug battle chooses it after the character started.
    void takeSortieItem();

private:
    float authoredChargeTime_ = 0;

    void chooseChargeSet();
    void checkContent() const;
    bool inShootingArea(engine::Vec3 world) const;
    // The world point under a touch, through the main camera; false without a camera.
    bool touchToWorld(const engine::Touch& touch);
    // The press has been held for the charge time: released now, it fires a charge shot.
    bool chargeComplete() const;
    void releaseChargeShot();
    void cancelCharge();
    // A bullet of _PlayerBullet[index] from the pool at the character, flying with `velocity`.
    void launch(std::size_t index, engine::Vec2 velocity);
    void playCue(const std::string& cue);
    static void showAt(engine::ComponentHandle<engine::ParticleEffect>& effect, engine::Vec3 world);
    static bool playing(const engine::ComponentHandle<engine::ParticleEffect>& effect);
    void setGuideLine(bool shown);
    void pickShield();
    void pickRecovery();
    void pickDuvivozar();
    void playStatusEffect(std::size_t index, bool on);
    void setPictureColor(engine::Color color);
    void fadeOverlay(float alpha);
    InGameUIManager* ui();
    engine::Routine shootingStar();
    engine::Routine endStarAfter(int generation);
    engine::Routine damageSequence();
    engine::Routine blink();
    engine::Routine hideIconLater();

    // Counts the ends of the star begun so far; a renewal makes the pending end stale.
    int starEndGeneration_ = 0;
    bool starEnding_ = false;
};

}  // namespace game
