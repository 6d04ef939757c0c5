/*
 * Keeps no value of its own: the bar's width is the gauge, so resizing the bar elsewhere changes
 * it.
 */
#include "battle/BulletGauge.hpp"

#include "platform/engine/ui/RectTransform.hpp"

namespace game {

float BulletGauge::read(const engine::RectTransform& bar) { return bar.size().x; }

void BulletGauge::write(engine::RectTransform& bar, float value) { bar.setSize({value, kHeight}); }

}  // namespace game
