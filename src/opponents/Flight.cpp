/*
 * Stops a body at once, or launches it once after a delay.
 */
#include "opponents/Flight.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/Physics.hpp"

namespace game {

void Flight::hold(engine::Component& self) {
    if (auto* body = self.get<engine::Body2D>()) body->setVelocity({0, 0});
}

engine::Routine Flight::waitThenFly(engine::Component& self, float wait,
                                    std::function<std::optional<engine::Vec2>()> velocity) {
    co_await engine::seconds(wait);
    // Asked only after the wait, so a callback that aims at something uses its position at launch,
    // not at spawn.
    const auto v = velocity();
    auto* body = self.get<engine::Body2D>();
    if (v && body) body->setVelocity(*v);
}

}  // namespace game
