/*
 * Binds the C++ component classes of the stages to the names that content uses for them.
 * registerOpponents passes the one shared registry through a helper for each group, and each
 * component type lists the fields that can be filled and the operations that can be called by
 * name. The member pointers are checked by the compiler but the strings are not, so a string has
 * to keep its exact spelling even where that is odd. The spawner differs: its operations come from
 * the Kinds catalogue at load time instead of a fixed list.
 */
#include "opponents/OpponentsRegistration.hpp"

#include <map>
#include <memory>
#include <string>

#include "opponents/BackGroundScroll.hpp"
#include "opponents/CameraSizeUpdater.hpp"
#include "opponents/CreateEnemyManager.hpp"
#include "opponents/DangerBand.hpp"
#include "opponents/EneBossBulletSetting.hpp"
#include "opponents/EneBossSetting.hpp"
#include "opponents/EneBossUIConfig.hpp"
#include "opponents/EneDJConfig.hpp"
#include "opponents/EneBasicSetting.hpp"
#include "opponents/EneBulletConfig.hpp"
#include "opponents/EneBulletSetting.hpp"
#include "opponents/EneMoveConfig.hpp"
#include "opponents/EneMoveHoming.hpp"
#include "opponents/EneRandomMoveConfig.hpp"
#include "opponents/ItemMoveConfig.hpp"
#include "opponents/ObjMeteorSetting.hpp"
#include "opponents/PP.hpp"
#include "opponents/PostProcessCamera.hpp"
#include "opponents/RandomBehaviour.hpp"
#include "opponents/Stage2LensFlare.hpp"
#include "opponents/Stage3Bubble.hpp"
#include "opponents/Stage3Fish.hpp"
#include "opponents/SubImageColor.hpp"
#include "opponents/SubSpriteColor.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/LoadContext.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/KindCatalogue.hpp"
#include "state/Score.hpp"

namespace game {
namespace {

// The catalogue that content checks its spawn names against.
std::shared_ptr<const KindCatalogue> kindsOf(engine::LoadContext& ctx) {
    // The asset is fetched on every call and not remembered, so a name is judged by the catalogue
    // of the load that is asking.
    auto kinds = ctx.asset("record", "Kinds").as<KindCatalogue>();
    // Both callers dereference the result without a check of their own, which relies on ctx.fail
    // not returning.
    if (!kinds) ctx.fail("the spawner's operations come from records/Kinds.json, which is missing");
    return kinds;
}

// One operation per name that any catalogue has given, kept for the life of the program.
const engine::Operation* namedSpawn(const std::string& name, engine::LoadContext& ctx) {
    // This comes before the table lookup on purpose: a name made under an earlier catalogue still
    // gives nullptr when the current one lacks it.
    if (!kindsOf(ctx)->operation(name)) return nullptr;
    // The caller receives a pointer into this table. Entries of a std::map stay at their address
    // when others are added, so pointers handed out earlier remain valid; a vector or an
    // unordered_map with open addressing would not promise that.
    static std::map<std::string, engine::Operation> made;
    // try_emplace leaves an existing entry alone, so the second request for a name finds the
    // operation made by the first and `fresh` is false.
    auto [it, fresh] = made.try_emplace(name);
    // The lambda keeps its own copy of the name, since the caller's string may be gone when the
    // operation runs. The static_cast is unchecked and holds because the operation is offered for
    // CreateEnemyManager alone.
    if (fresh)
        it->second = {name, [name](engine::Component& c) { static_cast<CreateEnemyManager&>(c).spawn(name); }, {}};
    return &it->second;
}

// Builds an operation that spawns `what` at a fixed point. It is returned by value and not shared
// through a table as in namedSpawn, because two placings of the same name can differ in their
// position.
engine::Operation placing(const std::string& what, engine::Vec3 at, engine::LoadContext& ctx) {
    // An empty string means that the placing is acceptable; other text is the reason, passed on as
    // the load error. Checking here reports a bad name while content loads and not in the middle
    // of a battle.
    if (const std::string problem = CreateEnemyManager::placingProblem(*kindsOf(ctx), what); !problem.empty())
        ctx.fail(problem);
    // Name and position are captured by value, as the operation outlives this call.
    return {what, [what, at](engine::Component& c) { static_cast<CreateEnemyManager&>(c).spawnAt(what, at); }, {}};
}

// The spawner has no fixed operations: namedSpawn answers for names found in the catalogue, and
// placing handles those that come with a position.
void registerSpawner(engine::ComponentRegistry& r) {
    r.add<CreateEnemyManager>("CreateEnemyManager")
        .field("_Kinds", &CreateEnemyManager::_Kinds)
        .contentOperations(namedSpawn)
        .places(placing);
}

// The boss is spread over several components, and this group also registers the random motion
// choice that its animator can use.
void registerBoss(engine::ComponentRegistry& r) {
    // `_Kinds` is registered together with takeHitPoints, a member function of the boss, while the
    // other fields are plain members. `_BossDamge` is spelled this way in both the string and the
    // member; changing the string alone would still compile but would no longer match content that
    // uses it.
    r.add<EneBossSetting>("EneBossSetting")
        .field("_Kinds", &EneBossSetting::_Kinds, &EneBossSetting::takeHitPoints)
        .field("_EneHP", &EneBossSetting::_EneHP)
        .field("_EneHPGage", &EneBossSetting::_EneHPGage)
        .field("_Ammunition", &EneBossSetting::_Ammunition)
        .field("_DamageEffect", &EneBossSetting::_DamageEffect)
        .field("_KnockDownEffect", &EneBossSetting::_KnockDownEffect)
        .field("_EneBullet", &EneBossSetting::_EneBullet)
        .field("_FaceAnimation", &EneBossSetting::_FaceAnimation)
        .field("_AttackAnimation", &EneBossSetting::_AttackAnimation)
        .field("_IngameInitializer", &EneBossSetting::_IngameInitializer)
        .field("_InGameUIManager", &EneBossSetting::_InGameUIManager)
        .field("_PlayerBasicSetting", &EneBossSetting::_PlayerBasicSetting)
        .field("_Score", &EneBossSetting::_Score)
        .field("_DamageCount", &EneBossSetting::_DamageCount)
        .field("_AmmunitionWidth", &EneBossSetting::_AmmunitionWidth)
        .field("_BossDamge", &EneBossSetting::_BossDamge)
        .op("EneAttack", &EneBossSetting::EneAttack)
        .op("EneAttack02", &EneBossSetting::EneAttack02)
        .op("EneAttack03", &EneBossSetting::EneAttack03)
        .op("EneAttack04", &EneBossSetting::EneAttack04)
        .op("EneAttack05", &EneBossSetting::EneAttack05)
        .op("EneRushAttack", &EneBossSetting::EneRushAttack)
        .op("EneRushAttack02", &EneBossSetting::EneRushAttack02)
        .op("EneRushAttack03", &EneBossSetting::EneRushAttack03)
        .op("EneAttackMedamaya", &EneBossSetting::EneAttackMedamaya)
        .op("EneAttackSoundLoop", &EneBossSetting::EneAttackSoundLoop)
        .op("CutinDamage", &EneBossSetting::CutinDamage);
    using G = EneBossBulletSetting;
    // Several operation names, such as EneAttack02 and EneRushAttack, also exist on
    // EneBossSetting. They do not clash, because names are registered per component type, but a
    // caller has to address the right component.
    r.add<G>("EneBossBulletSetting")
        .field("_BulletPosition", &G::_BulletPosition)
        .field("_EneBullet", &G::_EneBullet)
        .op("EneAttack01", &G::EneAttack01)
        .op("EneAttack02", &G::EneAttack02)
        .op("EneAttack03", &G::EneAttack03)
        .op("EneRushAttack", &G::EneRushAttack)
        .op("EneRushAttack02", &G::EneRushAttack02)
        .op("EneRushAttack03", &G::EneRushAttack03)
        .op("EneAttackMedamaya", &G::EneAttackMedamaya);
    r.add<EneBossUIConfig>("EneBossUIConfig")
        .field("_TargetObj", &EneBossUIConfig::_TargetObj)
        .field("_PixelCamera", &EneBossUIConfig::_PixelCamera);
    // The three operations let content drive the band's texts step by step.
    r.add<DangerBand>("DangerBand")
        .field("_ShowText", &DangerBand::_ShowText)
        .field("_BossText", &DangerBand::_BossText)
        .op("ShowTextTop", &DangerBand::ShowTextTop)
        .op("ShowTextBottom", &DangerBand::ShowTextBottom)
        .op("ShowTextEnd", &DangerBand::ShowTextEnd);
    // Takes no registry argument because an animator behaviour is not a component: it goes into
    // engine::AnimatorBehaviours, where animator files look it up by name.
    RandomBehaviour::registerBehaviour();
}

// Background, camera and decoration components. Members that the components find for themselves at
// start-up, such as `_MainBtn` and `_MainSprite`, are left out, so content cannot set them.
void registerScenery(engine::ComponentRegistry& r) {
    // The speeds are separate fields and not a list, so a further stage with its own speed needs a
    // new member and a new line here, and likewise in ItemMoveConfig's registration.
    r.add<BackGroundScroll>("BackGroundScroll")
        .field("_MoveSpeed_Default", &BackGroundScroll::_MoveSpeed_Default)
        .field("_MoveSpeed_Stage01", &BackGroundScroll::_MoveSpeed_Stage01)
        .field("_MoveSpeed_Stage02", &BackGroundScroll::_MoveSpeed_Stage02)
        .field("_MoveSpeed_Stage03", &BackGroundScroll::_MoveSpeed_Stage03)
        .field("_MoveSpeed_Stage04", &BackGroundScroll::_MoveSpeed_Stage04)
        .field("_MoveSpeed_Stage05", &BackGroundScroll::_MoveSpeed_Stage05)
        .field("_MoveSpeed_Stage06", &BackGroundScroll::_MoveSpeed_Stage06)
        .field("_MoveSpeed", &BackGroundScroll::_MoveSpeed);
    r.add<Stage2LensFlare>("Stage2LensFlare").field("_ParameterPosX", &Stage2LensFlare::_ParameterPosX);
    // The authored value is not the final speed: Stage3Bubble scales it at start-up.
    r.add<Stage3Bubble>("Stage3Bubble").field("_move_speed", &Stage3Bubble::_move_speed);
    // EnableDIsplaceAnimatedFlag is more than a setter for the first field. PP reads the flag once
    // in start(), so after that the operation is what sets the ripple going.
    r.add<PP>("PP")
        .field("_DIsplaceAnimated_Flag", &PP::_DIsplaceAnimated_Flag)
        .field("_ShortAnimated_Flag", &PP::_ShortAnimated_Flag)
        .field("_MagnitudeParameter", &PP::_MagnitudeParameter)
        .op("EnableDIsplaceAnimatedFlag", &PP::EnableDIsplaceAnimatedFlag);
    // StartPostEffect only sets PostEffectFlag. The swings are created in start(), so the
    // operation has to run before that for the lens to breathe.
    r.add<PostProcessCamera>("PostProcessCamera")
        .field("PostEffectFlag", &PostProcessCamera::PostEffectFlag)
        .field("_PostProcessVolume", &PostProcessCamera::_PostProcessVolume)
        .field("_FocusDistanceParameter", &PostProcessCamera::_FocusDistanceParameter)
        .field("_LensDistortionIntensity", &PostProcessCamera::_LensDistortionIntensity)
        .field("_LensDistortionXMultiplier", &PostProcessCamera::_LensDistortionXMultiplier)
        .op("StartPostEffect", &PostProcessCamera::StartPostEffect);
    r.add<CameraSizeUpdater>("CameraSizeUpdater")
        .field("_camera", &CameraSizeUpdater::_camera)
        .field("_baseType", &CameraSizeUpdater::_baseType)
        .field("_baseWidth", &CameraSizeUpdater::_baseWidth)
        .field("_baseHeight", &CameraSizeUpdater::_baseHeight)
        .field("_pixelPerUnit", &CameraSizeUpdater::_pixelPerUnit)
        .field("_isAlwaysUpdate", &CameraSizeUpdater::_isAlwaysUpdate)
        .field("_StartScripte", &CameraSizeUpdater::_StartScripte);
    r.add<SubSpriteColor>("SubSpriteColor").field("_SubSprite", &SubSpriteColor::_SubSprite);
    // `_SubObj` matters only together with `_Carubo_Flag`, and only its first two entries are
    // used.
    r.add<SubImageColor>("SubImageColor")
        .field("_SubImage", &SubImageColor::_SubImage)
        .field("_SubObj", &SubImageColor::_SubObj)
        .field("_Carubo_Flag", &SubImageColor::_Carubo_Flag);
}

// Gimmicks and the items they release.
void registerGimmicks(engine::ComponentRegistry& r) {
    using M = ObjMeteorSetting;
    // One component type serves all gimmicks, so the trigger operations of every variety are
    // offered on each copy, whichever tag it carries. `_AudioPlayer` and the private helpers are
    // not reachable from content.
    r.add<M>("ObjMeteorSetting")
        .field("_RotateOdj_Flag", &M::_RotateOdj_Flag)
        .field("_ItemName", &M::_ItemName)
        .field("_ReinforcedItem", &M::_ReinforcedItem)
        .field("_DamageEffect", &M::_DamageEffect)
        .field("_CollisionTagName", &M::_CollisionTagName)
        .field("_CactusFlower_Flag", &M::_CactusFlower_Flag)
        .field("_Shell_Flag", &M::_Shell_Flag)
        .op("TriggerNormalMeteor", &M::TriggerNormalMeteor)
        .op("TriggerNoDestory", &M::TriggerNoDestory)
        .op("PoolingGimmick", &M::PoolingGimmick)
        .op("TriggerItemMeteor", &M::TriggerItemMeteor)
        .op("TriggerItemMeteorAnimation", &M::TriggerItemMeteorAnimation)
        .op("TriggerItemCactusFlower", &M::TriggerItemCactusFlower)
        .op("TriggerReinforcedItem", &M::TriggerReinforcedItem)
        .op("_isAppearReinforcedItem", &M::_isAppearReinforcedItem);
    using I = ItemMoveConfig;
    // StartItemMove is the single operation; the waiting time and the speeds are data.
    r.add<I>("ItemMoveConfig")
        .field("_MoveDirection", &I::_MoveDirection)
        .field("_WaitMoveTime", &I::_WaitMoveTime)
        .field("_MoveSpeed_Out", &I::_MoveSpeed_Out)
        .field("_MoveSpeed_Stage01", &I::_MoveSpeed_Stage01)
        .field("_MoveSpeed_Stage02", &I::_MoveSpeed_Stage02)
        .field("_MoveSpeed_Stage03", &I::_MoveSpeed_Stage03)
        .field("_MoveSpeed_Stage04", &I::_MoveSpeed_Stage04)
        .field("_MoveSpeed_Stage05", &I::_MoveSpeed_Stage05)
        .field("_MoveSpeed_Stage06", &I::_MoveSpeed_Stage06)
        .field("_move_speed", &I::_move_speed)
        .op("StartItemMove", &I::StartItemMove);
}

}  // namespace

// Has to run before content that names these components is loaded, since their names are unknown
// to the registry until then.
void registerOpponents() {
    // The reference matters: with a plain `auto` the entries would go into a local copy, if the
    // registry can be copied at all, and be lost on return.
    auto& r = engine::ComponentRegistry::instance();
    registerSpawner(r);
    registerGimmicks(r);
    // DestroyEneObj is offered here and again on EneDJConfig, each bound to its own class's
    // function.
    r.add<EneBasicSetting>("EneBasicSetting")
        .field("_DamageEffect", &EneBasicSetting::_DamageEffect)
        .field("_EneBulletType", &EneBasicSetting::_EneBulletType)
        .field("_RotateOdj_Flag", &EneBasicSetting::_RotateOdj_Flag)
        .field("_GameOdjTag", &EneBasicSetting::_GameOdjTag)
        .field("_TutorialFlag", &EneBasicSetting::_TutorialFlag)
        .op("DestroyEneObj", &EneBasicSetting::DestroyEneObj)
        .op("EneBulletAttack01", &EneBasicSetting::EneBulletAttack01)
        .op("EneBulletAttack02", &EneBasicSetting::EneBulletAttack02)
        .op("EneBulletAttack03", &EneBasicSetting::EneBulletAttack03);
    // Movement is kept apart from EneBasicSetting, so an enemy's behaviour can be combined with
    // one of the movement components that follow.
    r.add<EneMoveConfig>("EneMoveConfig")
        .field("_MoveDirection", &EneMoveConfig::_MoveDirection)
        .field("_AttackDirection", &EneMoveConfig::_AttackDirection)
        .field("_WaitMoveTime", &EneMoveConfig::_WaitMoveTime)
        .field("_WaitAttackTime", &EneMoveConfig::_WaitAttackTime)
        .field("_move_speed", &EneMoveConfig::_move_speed);
    r.add<EneMoveHoming>("EneMoveHoming")
        .field("_move_speed", &EneMoveHoming::_move_speed)
        .field("_WaitMoveTime", &EneMoveHoming::_WaitMoveTime);
    // The paired `_Under` and `_Top` fields carry the two ends of a range. DisableMoveFlag gives
    // content a way to act on the movement after loading.
    r.add<EneRandomMoveConfig>("EneRandomMoveConfig")
        .field("_MoveTime_Under", &EneRandomMoveConfig::_MoveTime_Under)
        .field("_MoveTime_Top", &EneRandomMoveConfig::_MoveTime_Top)
        .field("_ScreenSize_Under", &EneRandomMoveConfig::_ScreenSize_Under)
        .field("_ScreenSize_Top", &EneRandomMoveConfig::_ScreenSize_Top)
        .field("_SurvivalTime", &EneRandomMoveConfig::_SurvivalTime)
        .field("_LastPositionX", &EneRandomMoveConfig::_LastPositionX)
        .field("_Move_Flag", &EneRandomMoveConfig::_Move_Flag)
        .op("DisableMoveFlag", &EneRandomMoveConfig::DisableMoveFlag);
    // `_MoveDirection` has the fish's own enum type, with the names Left and ReverseLeft, and not
    // the MoveDirection shared by other movers.
    r.add<Stage3Fish>("Stage3Fish")
        .field("_MoveDirection", &Stage3Fish::_MoveDirection)
        .field("_WaitMoveTime", &Stage3Fish::_WaitMoveTime)
        .field("_move_speed", &Stage3Fish::_move_speed);
    r.add<EneBulletConfig>("EneBulletConfig")
        .field("_MoveDirection", &EneBulletConfig::_MoveDirection)
        .field("_move_speed", &EneBulletConfig::_move_speed)
        .field("_WaitMoveTime", &EneBulletConfig::_WaitMoveTime);
    r.add<EneBulletSetting>("EneBulletSetting").field("_DamageEffect", &EneBulletSetting::_DamageEffect);
    // `_Kinds` is paired with checkKind here, where the boss pairs its field of the same name with
    // takeHitPoints.
    r.add<EneDJConfig>("EneDJConfig")
        .field("_DamageEffect", &EneDJConfig::_DamageEffect)
        .field("_DjEffect", &EneDJConfig::_DjEffect)
        .field("_DisableBlackPanel", &EneDJConfig::_DisableBlackPanel)
        .field("_Kinds", &EneDJConfig::_Kinds, &EneDJConfig::checkKind)
        .op("CutinDestroy", &EneDJConfig::CutinDestroy)
        .op("DestroyEneObj", &EneDJConfig::DestroyEneObj);
    registerBoss(r);
    registerScenery(r);
}

}  // namespace game
