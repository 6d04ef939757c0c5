/*
 * Ties the names used by content to the C++ members of the player's character, movers, bullets,
 * pop-up numbers and battle interface. registerPlayer() fetches the one component registry and
 * hands it to four file-local helpers, each of which adds its own types. Every entry pairs a
 * string with a member pointer: field() exposes data and op() exposes a method. The strings are
 * independent of the C++ identifiers, so renaming a member leaves the name seen by content
 * unchanged unless the string is edited too.
 */
#include "battle/PlayerRegistration.hpp"

#include "battle/DamageEffectSetting.hpp"
#include "battle/DamageTextSetting.hpp"
#include "battle/MovableJoystick.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "battle/PlayerBulletSetting.hpp"
#include "battle/PlayerChargeBulletSetting.hpp"
#include "battle/PlayerController.hpp"
#include "battle/InGameUIManager.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {
namespace {

// Everything here hangs on a single builder chain for one type. The member pointers are formed in
// a free function, so the listed members have to stay accessible from outside the class.
void registerCharacter(engine::ComponentRegistry& r) {
    using P = PlayerBasicSetting;
    // Settings, object references and running state such as _Flag_Star or _ChargeTimeKeeper are
    // registered alike; being listed does not mean that a value stays as content set it. Names are
    // matched as spelled, including "PlayerNomalShoot" and the fields without a leading
    // underscore, so tidying up a string would cut off content that uses the old one.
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
        .field("_PlayerPicture", &P::_PlayerPicture)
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
        .op("PlayerChargeShoot", &P::PlayerChargeShoot)
        .op("GetShootingStar", &P::GetShootingStar)
        .op("DisableStarTime", &P::DisableStarTime)
        .op("PlayerEneDamage", &P::PlayerEneDamage)
        .op("InvisiblePlayer", &P::InvisiblePlayer)
        .op("ShowIcon", &P::ShowIcon)
        .op("IconShowTime", &P::IconShowTime)
        .op("DisableBlackPanel", &P::DisableBlackPanel)
        .op("isInvinciblePlayer", &P::isInvinciblePlayer)
        .op("onUseItemID05", &P::onUseItemID05)
        .op("onUseItemID06", &P::onUseItemID06);
}

// Registers the two components that can move the player. They are separate types, so the
// _MoveSpeed of one has no effect on the other.
void registerMovers(engine::ComponentRegistry& r) {
    using J = MovableJoystick;
    // Only fields are exposed, no operations. The two axis names are data as well, so content can
    // choose which axes the joystick works with.
    r.add<J>("MovableJoystick")
        .field("_MoveSpeed", &J::_MoveSpeed)
        .field("content", &J::content)
        .field("stick", &J::stick)
        .field("_Player", &J::_Player)
        .field("_Controller", &J::_Controller)
        .field("_CharacterControl", &J::_CharacterControl)
        .field("radius", &J::radius)
        .field("restPosition", &J::restPosition)
        .field("horizontalAxisName", &J::horizontalAxisName)
        .field("verticalAxisName", &J::verticalAxisName);
    // The vertical limits are compile-time constants of the class and are not registered, so
    // content can change the step but not the range.
    r.add<PlayerController>("PlayerController")
        .field("_JoyStickUI", &PlayerController::_JoyStickUI)
        .field("_MoveSpeed", &PlayerController::_MoveSpeed);
}

// Registers the fields that both bullets inherit, so that the two lists cannot drift apart. It is
// a template because the builder type differs for each component. A field added to
// PlayerBulletBase for content belongs here.
template <class B>
void bulletFields(engine::ComponentTypeBuilder<B>& b) {
    // In C++ a pointer such as &B::_Score to an inherited member has the base class in its type,
    // PlayerBulletBase here, even though B is the derived bullet; field() has to accept that. A
    // _DamageCanvas or _PixelCamera set by content is replaced once the bullet finds its scene
    // objects, and is kept if the search fails.
    b.field("_Score", &B::_Score)
        .field("_DamageText", &B::_DamageText)
        .field("_DamageCanvas", &B::_DamageCanvas)
        .field("_PixelCamera", &B::_PixelCamera);
}

// The abstract base is not registered itself; only the two concrete bullets are, each with the
// shared fields plus its own.
void registerShots(engine::ComponentRegistry& r) {
    // The builder is kept in a named variable because bulletFields() takes a non-const reference,
    // which cannot bind to a temporary.
    auto normal = r.add<PlayerBulletSetting>("PlayerBulletSetting");
    bulletFields(normal);
    // The flag is overwritten at the bullet's first start or contact, whichever comes first, so a
    // value from content does not last into scoring.
    normal.field("_TutorialFlag", &PlayerBulletSetting::_TutorialFlag)
        .op("PlayerBulletDestory", &PlayerBulletSetting::PlayerBulletDestory);
    auto charge = r.add<PlayerChargeBulletSetting>("PlayerChargeBulletSetting");
    bulletFields(charge);
    // Each spawn from the pool sets _ComboCount back to 1, so a different starting value from
    // content does not survive onSpawned().
    charge.field("_ComboCount", &PlayerChargeBulletSetting::_ComboCount)
        .field("_TutorialFlag", &PlayerChargeBulletSetting::_TutorialFlag)
        .op("PlayerBulletDestory", &PlayerChargeBulletSetting::PlayerBulletDestory);
    // Registered by name alone: content can attach this component, but gets no field or operation
    // of it from here.
    r.add<DamageTextSetting>("DamageTextSetting");
    r.add<DamageEffectSetting>("DamageEffectSetting").field("_PlaybackTime", &DamageEffectSetting::_PlaybackTime);
}

// Exposes the battle interface: its widgets, popups and flags as fields, and its life, time, pause
// and joystick actions as operations.
void registerInterface(engine::ComponentRegistry& r) {
    using U = InGameUIManager;
    // "DiasbleInGameUI" is spelled the same in the string and in the method, and content has to
    // use that spelling. Each operation is given as a bare member pointer, so adding an overload
    // to one of these methods would make that pointer ambiguous and call for a cast.
    r.add<U>("InGameUIManager")
        .field("_ShootGageUp", &U::_ShootGageUp)
        .field("_Ammunition", &U::_Ammunition)
        .field("_BulletGageColor", &U::_BulletGageColor)
        .field("_Life", &U::_Life)
        .field("_LifePlus", &U::_LifePlus)
        .field("_DisplayItem", &U::_DisplayItem)
        .field("_SortieItem", &U::_SortieItem)
        .field("_SortieDisable", &U::_SortieDisable)
        .field("_GameScore", &U::_GameScore)
        .field("_TimeCount", &U::_TimeCount)
        .field("_UIBackGround", &U::_UIBackGround)
        .field("_PausePopup", &U::_PausePopup)
        .field("_PausePopup_Sortie", &U::_PausePopup_Sortie)
        .field("_PausePopup_Special", &U::_PausePopup_Special)
        .field("_GameOverPopup", &U::_GameOverPopup)
        .field("_Player", &U::_Player)
        .field("_JoystickRoot", &U::_JoystickRoot)
        .field("_MoveJoystick", &U::_MoveJoystick)
        .field("_SpecialItem", &U::_SpecialItem)
        .field("_PauseButton", &U::_PauseButton)
        .field("_PlaySortie01", &U::_PlaySortie01)
        .field("_PlaySortie02", &U::_PlaySortie02)
        .field("_StartTimeCount_Flag", &U::_StartTimeCount_Flag)
        .field("_UsedItem_Flag", &U::_UsedItem_Flag)
        .field("_VolumeConfig_BGM", &U::_VolumeConfig_BGM)
        .field("_VolumeConfig_SE", &U::_VolumeConfig_SE)
        .op("InitializeUI", &U::InitializeUI)
        .op("StartTimeCount", &U::StartTimeCount)
        .op("StopTimeCount", &U::StopTimeCount)
        .op("DiasbleInGameUI", &U::DiasbleInGameUI)
        .op("LifeCount", &U::LifeCount)
        .op("LifeUp", &U::LifeUp)
        .op("LifeDown", &U::LifeDown)
        .op("onFullRecovery", &U::onFullRecovery)
        .op("DestroyPlayer", &U::DestroyPlayer)
        .op("PlaySpecialItem", &U::PlaySpecialItem)
        .op("PauseOn", &U::PauseOn)
        .op("PauseOff", &U::PauseOff)
        .op("SetVolumeConfig", &U::SetVolumeConfig)
        .op("ShowInGameMovieAd", &U::ShowInGameMovieAd)
        .op("PlayReTry", &U::PlayReTry)
        .op("EnabledPlayerJoystick", &U::EnabledPlayerJoystick)
        .op("DisablePlayerJoystick", &U::DisablePlayerJoystick);
}

}  // namespace

// The single entry point; the helpers above have internal linkage and cannot be called from
// elsewhere.
void registerPlayer() {
    // auto& keeps a reference to the shared registry; plain auto would ask for a copy, and
    // additions to a copy would not reach the shared one.
    auto& r = engine::ComponentRegistry::instance();
    // No helper uses a result of another, so these four calls pass nothing between them but the
    // registry.
    registerCharacter(r);
    registerInterface(r);
    registerMovers(r);
    registerShots(r);
}

}  // namespace game
