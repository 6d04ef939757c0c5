#pragma once
#include <string>
#include <vector>

#include "opponents/ItemName.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"

namespace engine {
class Animator;
class CuePlayer;
}  // namespace engine

namespace game {

// Every stage gimmick and every released pickup. What a copy does is chosen by its own tag: plain
// meteors spark, item meteors and shells break open and release the item on their template,
// cactus flowers give theirs once per appearance, pickups vanish when taken or when they leave.
class ObjMeteorSetting : public engine::Component {
public:
    static constexpr const char* kSparkCue = "SE_In_Ene_Zako_Destroy";
    static constexpr const char* kAppearCue = "SE_In_Item_Appear";
    static constexpr const char* kClosedShellTag = "Gimmick_ItemMeteorAnimation";
    static constexpr const char* kOpenShellTag = "Gimmick_NoDamage";
    static constexpr float kSpinDegreesPerFrame = 5;

    bool _RotateOdj_Flag = false;
    ItemName _ItemName = ItemName::None;
    // 1st ShootingStar, 2nd Shield, 3rd Recovery, 4th Duvivozar.
    std::vector<engine::TemplateRef> _ReinforcedItem;
    engine::TemplateRef _DamageEffect;
    engine::CuePlayer* _AudioPlayer = nullptr;
    std::string _CollisionTagName;
    bool _CactusFlower_Flag = true;
    bool _Shell_Flag = true;

    void onCreate() override;
    void start() override;
    void onSpawned() override;
    void lateUpdate() override;
    void onTriggerEnter(engine::GameObject& other) override;

    void TriggerNormalMeteor();
    void TriggerNoDestory();
    void PoolingGimmick();
    void TriggerItemMeteor();
    void TriggerItemMeteorAnimation();
    void TriggerItemCactusFlower();
    void TriggerReinforcedItem();
    // Spawns the item of `_ItemName` where the gimmick is; None releases nothing.
    void _isAppearReinforcedItem();

private:
    bool hitByShot() const;
    bool atBoundary() const;
    // A boundary takes the carrier back to the pool; a shot plays the break and releases the item
    // it carries. True when the shot broke it open.
    bool releaseItemOnShot();
    void spark();
    void playCue(const char* cue);
    void setShotAnimation();
    engine::Routine DelayChangeObjTag();

    engine::Animator* animator_ = nullptr;
};

}  // namespace game
