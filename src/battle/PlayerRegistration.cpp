#include "battle/PlayerRegistration.hpp"

#include "battle/DamageEffectSetting.hpp"
#include "battle/DamageTextSetting.hpp"
#include "battle/MovableJoystick.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "battle/PlayerBulletSetting.hpp"
#include "battle/PlayerChargeBulletSetting.hpp"
#include "battle/PlayerController.hpp"
#include "battle/ShootGageRefill.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace game {
namespace {

void registerCharacter(engine::ComponentRegistry& r) {
    using P = PlayerBasicSetting;
    r.add<P>("PlayerBasicSetting")
        .field("_DebugStart", &P::_DebugStart)
        .field("_DebugItemID", &P::_DebugItemID)
        .field("_Speed", &P::_Speed)
        .field("_TimeCount", &P::_TimeCount)
        .field("_ShootGageDown", &P::_ShootGageDown)
        .field("_ShootTapAreaLeft", &P::_ShootTapAreaLeft)
        .field("_ShootTapAreaTop", &P::_ShootTapAreaTop)
        .field("_InGameUIManager", &P::_InGameUIManager)
        .field("_BulletGage", &P::_BulletGage)
        .field("_TapEffectDown", &P::_TapEffectDown)
        .field("_TapEffectUp", &P::_TapEffectUp)
        .field("_GameOverDamageEffect", &P::_GameOverDamageEffect)
        .field("_TkgIcon", &P::_TkgIcon)
        .field("_ShotGuideLine", &P::_ShotGuideLine)
        .field("_BlackOverlay", &P::_BlackOverlay)
        .field("_PlayerBullet", &P::_PlayerBullet)
        .field("_ChargeEffect_01", &P::_ChargeEffect_01)
        .field("_ChargeEffect_02", &P::_ChargeEffect_02)
        .field("_StatusEffect", &P::_StatusEffect)
        .field("mouseWorldPos", &P::mouseWorldPos)
        .field("_ShieldDamage", &P::_ShieldDamage)
        .field("_ShieldCount", &P::_ShieldCount)
        .field("_ID_SelectItem01", &P::_ID_SelectItem01)
        .field("_EnableStarTime", &P::_EnableStarTime)
        .field("_TimeKeeper", &P::_TimeKeeper)
        .field("_InvisiblePlayer_Flag", &P::_InvisiblePlayer_Flag)
        .field("_Flag_Star", &P::_Flag_Star)
        .field("_Flag_Shield", &P::_Flag_Shield)
        .field("_ChargeStartSe", &P::_ChargeStartSe)
        .field("_Flag_BulletCharge", &P::_Flag_BulletCharge)
        .field("_ChargeTimeKeeper", &P::_ChargeTimeKeeper)
        .field("_ChargeStartWaitTime", &P::_ChargeStartWaitTime)
        .field("_ChargeTime", &P::_ChargeTime)
        .field("_ChargeShootGageDown", &P::_ChargeShootGageDown)
        .op("onPointerDown", &P::onPointerDown)
        .op("onPointerUp", &P::onPointerUp)
        .op("MultiTapSystem", &P::MultiTapSystem)
        .op("PlayerNomalShoot", &P::PlayerNomalShoot)
        .op("PlayerChargeShoot", &P::PlayerChargeShoot);
}

void registerMovers(engine::ComponentRegistry& r) {
    using J = MovableJoystick;
    r.add<J>("MovableJoystick")
        .field("_MoveSpeed", &J::_MoveSpeed)
        .field("content", &J::content)
        .field("stick", &J::stick)
        .field("_Player", &J::_Player)
        .field("_Controller", &J::_Controller)
        .field("_CharacterControl", &J::_CharacterControl)
        .field("radius", &J::radius)
        .field("horizontalAxisName", &J::horizontalAxisName)
        .field("verticalAxisName", &J::verticalAxisName);
    r.add<PlayerController>("PlayerController")
        .field("_JoyStickUI", &PlayerController::_JoyStickUI)
        .field("_MoveSpeed", &PlayerController::_MoveSpeed);
    r.add<ShootGageRefill>("ShootGageRefill").field("_ShootGageUp", &ShootGageRefill::_ShootGageUp);
}

template <class B>
void bulletFields(engine::ComponentTypeBuilder<B>& b) {
    b.field("_Score", &B::_Score)
        .field("_DamageText", &B::_DamageText)
        .field("_DamageCanvas", &B::_DamageCanvas)
        .field("_PixelCamera", &B::_PixelCamera);
}

void registerShots(engine::ComponentRegistry& r) {
    auto normal = r.add<PlayerBulletSetting>("PlayerBulletSetting");
    bulletFields(normal);
    normal.field("_TutorialFlag", &PlayerBulletSetting::_TutorialFlag)
        .op("PlayerBulletDestory", &PlayerBulletSetting::PlayerBulletDestory);
    auto charge = r.add<PlayerChargeBulletSetting>("PlayerChargeBulletSetting");
    bulletFields(charge);
    charge.field("_ComboCount", &PlayerChargeBulletSetting::_ComboCount)
        .field("_TutorialFlag", &PlayerChargeBulletSetting::_TutorialFlag)
        .op("PlayerBulletDestory", &PlayerChargeBulletSetting::PlayerBulletDestory);
    r.add<DamageTextSetting>("DamageTextSetting");
    r.add<DamageEffectSetting>("DamageEffectSetting").field("_PlaybackTime", &DamageEffectSetting::_PlaybackTime);
}

}  // namespace

void registerPlayer() {
    auto& r = engine::ComponentRegistry::instance();
    registerCharacter(r);
    registerMovers(r);
    registerShots(r);
}

}  // namespace game
