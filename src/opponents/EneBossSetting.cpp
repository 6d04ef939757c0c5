/*
 * Carries a boss from loading to its fall. The hit points read at load become, in start, the
 * remaining points and the gauge width of one point. Contacts and the cut-in both go through
 * damage, which lowers gauge and points and leaves BossDamge to choose between a hit reaction and
 * the fall. Attacks stand apart from this: they play cues and fire pooled bullets. Two flags guard
 * the end: defeated_ lets the fall run once, and handedOver_ tells who restores the time scale.
 */
#include "opponents/EneBossSetting.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "opponents/BossAttackCues.hpp"
#include "opponents/KindOfTag.hpp"
#include "opponents/TemplateCopies.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/LoadContext.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/services/Vibration.hpp"
#include "state/SaveData.hpp"
#include "state/KindCatalogue.hpp"
#include "state/Score.hpp"
#include "state/SortieRecord.hpp"

namespace game {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kOrange{1, 0.5f, 0, 1};
constexpr engine::Color kOrangeGone{1, 0.5f, 0, 0};
constexpr engine::Color kWhiteGone{1, 1, 1, 0};

// The bosses by their tags; any other tag is no boss and counts nothing.
struct Boss {
    const char* tag;
    int number;
};
constexpr Boss kBosses[] = {{"Ene101_Medamaya", 101}, {"Ene102_Princess", 102}, {"Ene103_Carbonara", 103}};

// Returns 0 for a tag outside the table, which DefeatBossCount takes as nothing to count.
int bossNumber(const engine::GameObject& boss) {
    for (const Boss& b : kBosses)
        if (boss.compareTag(b.tag)) return b.number;
    return 0;
}

// A call with no operation set is not invoked and gives false, so optional connections can stay
// empty.
bool run(const engine::Call& call, engine::World& world) { return call.operation && call.invoke(world); }

}  // namespace

// Must run before start, which derives the gauge step and the remaining points from _EneHP. The
// dereference relies on ctx.fail not returning.
void EneBossSetting::takeHitPoints(EneBossSetting& boss, engine::LoadContext& ctx) {
    const Kind& kind = KindOfTag::require(boss._Kinds, boss, ctx);
    if (!kind.hitPoints()) ctx.fail("the kind \"" + kind.tag() + "\" of records/Kinds.json gives no \"hitPoints\"");
    boss._EneHP = *kind.hitPoints();
}

void EneBossSetting::start() {
    _AudioPlayer = get<engine::CuePlayer>();
    _AnimationObj = get<engine::SpriteRenderer>();
    _Collider = get<engine::Collider2D>();
    _Body = get<engine::Body2D>();
    musicManager(_AudioBgmManager);
    soundManager(_AudioSeManager);
    // At least 1 is needed because the gauge width is divided by it below.
    if (_EneHP < 1) {
        engine::Log::error(gameObject().name() + ": _EneHP は1以上が必要です（" + std::to_string(_EneHP) + "）");
        _EneHP = 1;
    }
    if (!_Score) engine::Log::error(gameObject().name() + ": _Score（得点表）がありません。撃破しても得点は入りません");
    _AmmunitionWidth = _Ammunition ? _Ammunition->size().x : 0;
    // Gauge width per hit point: a fill 300 wide with 30 points loses 10 per point, so a 3-point
    // shot takes 30.
    _BossDamge = _AmmunitionWidth / static_cast<float>(_EneHP);
    _DamageCount = _EneHP;
}

// Other tags do no damage. A boss with 10 points falls to the fourth Player_Bullet_02: 10, 7, 4,
// 1, -2.
void EneBossSetting::onTriggerEnter(engine::GameObject& other) {
    if (other.compareTag("Player_Bullet_01") || other.compareTag("Player_Invincible"))
        damage(1);
    else if (other.compareTag("Player_Bullet_02"))
        damage(3);
}

// Reaches damage without a contact, so the disabled collider of a fallen boss does not hold it
// back; defeated_ does.
void EneBossSetting::CutinDamage() {
    damage(kCutinDamage);
    startRoutine(BossCor());
}

// The points are taken off before BossDamge starts, as that routine decides by what remains. The
// gauge is optional and does not affect the count.
void EneBossSetting::damage(std::int32_t points) {
    if (engine::RectTransform* fill = _Ammunition.get()) {
        _AmmunitionWidth = fill->size().x;
        fill->setSize({_AmmunitionWidth - static_cast<float>(points) * _BossDamge, kGaugeHeight});
    }
    _DamageCount -= points;
    startRoutine(BossDamge());
}

engine::Routine EneBossSetting::BossDamge() {
    if (_DamageCount > 0) {
        startRoutine(ActiveHpGage());
        playCue(kDamageCue);
        createCopy(world(), _DamageEffect, transform().position(), transform().rotation());
        startRoutine(flash());
        co_return;
    }
    // Two hits of one physics step may both take the points below 0; the boss falls once.
    if (defeated_) co_return;
    // Set before defeat and before the wait, so a further hit during the leaving time cannot score
    // the boss again.
    defeated_ = true;
    defeat();
    // This wait is in game time: at a time scale of 0.25 the 0.5 s last 2 s on the clock.
    co_await engine::seconds(kLeaveSeconds);
    // The driver's end sequence brings the time back; without a driver the boss does.
    if (!handedOver_) world().time().setTimeScale(1);
    gameObject().setActive(false);
}

engine::Routine EneBossSetting::ActiveHpGage() {
    if (engine::GameObject* gauge = _EneHPGage.get()) gauge->setActive(true);
    co_await engine::seconds(kGaugeShowSeconds);
    // The handle is resolved again because the gauge may have gone during the wait.
    if (engine::GameObject* gauge = _EneHPGage.get()) gauge->setActive(false);
}

// Invisible for 0.05 s, orange for 0.05 s, then white, so the sprite ends in its plain colour.
engine::Routine EneBossSetting::flash() {
    if (_AnimationObj) _AnimationObj->color = kOrangeGone;
    co_await engine::seconds(kFlashSeconds);
    if (_AnimationObj) _AnimationObj->color = kOrange;
    co_await engine::seconds(kFlashSeconds);
    if (_AnimationObj) _AnimationObj->color = kWhite;
}

// Ten rounds of 0.1 s hidden and 0.1 s shown make 2 s. It writes the same colour as flash, which
// the cut-in's damage may also start; both end on white.
engine::Routine EneBossSetting::BossCor() {
    for (int i = 0; i < kBlinks; ++i) {
        if (_AnimationObj) _AnimationObj->color = kWhiteGone;
        co_await engine::seconds(kBlinkSeconds);
        if (_AnimationObj) _AnimationObj->color = kWhite;
        co_await engine::seconds(kBlinkSeconds);
    }
}

// The fall, in its fixed order; the deactivation follows half a second of game time later.
void EneBossSetting::defeat() {
    if (engine::Animator* face = _FaceAnimation.get()) face->play("Default");
    if (engine::Animator* attack = _AttackAnimation.get()) attack->setEnabled(false);
    // Ends further contacts while the boss stays visible in slow motion.
    if (_Collider) _Collider->setEnabled(false);
    if (_Body) _Body->setVelocity({0, 0});
    run(_PlayerBasicSetting, world());
    DefeatBossCount();
    if (auto* vibration = world().service<services::Vibration>()) vibration->vibrate(services::Vibration::kStandard);
    playCue(kDestroyCue);
    if (AudioBgmManager* music = _AudioBgmManager.get()) music->StopBgm();
    createCopy(world(), _KnockDownEffect, transform().position(), transform().rotation());
    for (const auto& call : _InGameUIManager) run(call, world());
    SortieRecord::current().pauseInBackground = false;
    shakeCamera();
    // Clears the enemy bullets carrying this tag, so they do not fly on after the battle is
    // decided.
    for (engine::GameObject* bullet : world().findAllWithTag("Ene_Bullet_01")) world().destroy(*bullet);
    // The result is kept for BossDamge, which resets the time scale itself only if this is false.
    // Slow motion is set afterwards, so it holds whatever the call did to the scale.
    handedOver_ = run(_IngameInitializer, world());
    world().time().setTimeScale(kSlowMotion);
}

// Relies on defeated_ to be reached once per boss. Without a score table the points are skipped,
// but the defeat still counts in both the sortie and the save.
void EneBossSetting::DefeatBossCount() {
    const int number = bossNumber(gameObject());
    if (number == 0) return;
    SortieRecord& sortie = SortieRecord::current();
    if (_Score) sortie.score += _Score->points(number);
    sortie.addDefeats(number, 1);
    SaveData::of(world()).defeatCount(number).add(1);
}

void EneBossSetting::shakeCamera() {
    if (engine::GameObject* camera = world().find(kCameraObject))
        world().tweens().shakePosition(*camera, 1, 0.07f, 10, 90, true);
}

// Slots count from 1. The third and fourth attacks turn their bullets 45 degrees to either side of
// the usual 90.
void EneBossSetting::EneAttack() { fire(1, 90); }
void EneBossSetting::EneAttack02() { fire(2, 90); }
void EneBossSetting::EneAttack03() { fire(3, 135); }
void EneBossSetting::EneAttack04() { fire(4, 45); }
void EneBossSetting::EneAttack05() { fire(5, 90); }
void EneBossSetting::EneRushAttack() { playCue(BossAttackCues::kRush); }
void EneBossSetting::EneRushAttack02() { playCue(BossAttackCues::kRush02); }
void EneBossSetting::EneRushAttack03() { playCue(BossAttackCues::kRush03); }
void EneBossSetting::EneAttackMedamaya() { playCue(BossAttackCues::kCaution); }
void EneBossSetting::EneAttackSoundLoop() { startRoutine(cursorSounds()); }

// Ten sounds 0.05 s apart, about half a second in all; a missing manager skips the sound but keeps
// the rhythm.
engine::Routine EneBossSetting::cursorSounds() {
    for (int i = 0; i < kCursorSounds; ++i) {
        if (AudioSeManager* se = _AudioSeManager.get()) se->PlaySeUICursor();
        co_await engine::seconds(kCursorSoundSeconds);
    }
}

void EneBossSetting::fire(std::size_t slot, float rotation) {
    playCue(BossAttackCues::kShoot);
    // Slot must be at least 1, since slot - 1 is the index. A slot past the list has already
    // played its cue and fires nothing.
    if (slot > _EneBullet.size()) return;
    spawnPooled(world(), _EneBullet[slot - 1], transform().position(), rotation);
}

void EneBossSetting::playCue(const char* cue) {
    if (_AudioPlayer) _AudioPlayer->play(cue);
}

}  // namespace game
