#pragma once

namespace engine {
class RectTransform;
}

namespace game {

// The bullet gauge is the width of its bar on the battle interface, in interface units; the bar
// is always 40 high. The value is not clamped: a charge shot may take it below 0.
class BulletGauge {
public:
    static constexpr float kFull = 280;
    static constexpr float kHeight = 40;

    static float read(const engine::RectTransform& bar);
    static void write(engine::RectTransform& bar, float value);
};

}  // namespace game
