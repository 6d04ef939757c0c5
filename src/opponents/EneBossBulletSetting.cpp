/*
 * Plays attack cues and fires pooled bullets for one part of a boss. The cue player is fetched at
 * creation, and without one the attacks are silent but bullets still leave.
 */
#include "opponents/EneBossBulletSetting.hpp"

#include "opponents/BossAttackCues.hpp"
#include "opponents/TemplateCopies.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"

namespace game {

void EneBossBulletSetting::onCreate() { _AudioPlayer = get<engine::CuePlayer>(); }

// The cue comes before the range check, so it sounds even when nothing is fired. The log counts
// from 1: BulletNum 3 is reported as the 4th bullet.
void EneBossBulletSetting::BossBulletShot(std::int32_t BulletNum) {
    playCue(BossAttackCues::kShoot);
    if (BulletNum < 0 || static_cast<std::size_t>(BulletNum) >= _EneBullet.size()) {
        engine::Log::error(gameObject().path() + ": EneBossBulletSetting._EneBullet に " + std::to_string(BulletNum + 1) +
                           " 番目の弾がありません");
        return;
    }
    const engine::GameObject* muzzle = _BulletPosition.get();
    // Without a muzzle object the bullet starts at this part's own position.
    const engine::Vec3 at = muzzle ? muzzle->transform().position() : transform().position();
    spawnPooled(world(), _EneBullet[static_cast<std::size_t>(BulletNum)], at, kBulletRotation);
}

void EneBossBulletSetting::EneRushAttack() { playCue(BossAttackCues::kRush); }
void EneBossBulletSetting::EneRushAttack02() { playCue(BossAttackCues::kRush02); }
void EneBossBulletSetting::EneRushAttack03() { playCue(BossAttackCues::kRush03); }
void EneBossBulletSetting::EneAttackMedamaya() { playCue(BossAttackCues::kCaution); }

void EneBossBulletSetting::playCue(const char* cue) {
    if (_AudioPlayer) _AudioPlayer->play(cue);
}

}  // namespace game
