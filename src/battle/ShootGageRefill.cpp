#include "battle/ShootGageRefill.hpp"

#include "battle/BulletGauge.hpp"
#include "frontend/ItemSelect.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace game {

void ShootGageRefill::start() {
    bar_ = get<engine::RectTransform>();
    if (!bar_) engine::Log::error("ShootGageRefill: \"" + gameObject().path() + "\" is not an interface bar");
    if (ItemSelect::_Sortie_01 == 1) _ShootGageUp *= kItem01Boost;
}

void ShootGageRefill::update() {
    // Per frame, not per second, and never while the game runs slower or stands still.
    if (!bar_ || world().time().timeScale() != 1.0f) return;
    const float gauge = BulletGauge::read(*bar_);
    if (gauge < BulletGauge::kFull) BulletGauge::write(*bar_, gauge + _ShootGageUp);
}

}  // namespace game
