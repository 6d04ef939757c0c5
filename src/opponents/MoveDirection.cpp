/*
 * Maps each direction to a fixed vector that callers multiply by their own speed.
 */
#include "opponents/MoveDirection.hpp"

namespace game {

std::optional<engine::Vec2> directionVector(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Stop: return engine::Vec2{0, 0};
        case MoveDirection::Left: return engine::Vec2{-10, 0};
        case MoveDirection::Right: return engine::Vec2{10, 0};
        case MoveDirection::Up: return engine::Vec2{0, 10};
        case MoveDirection::Down: return engine::Vec2{0, -10};
        case MoveDirection::LeftUp: return engine::Vec2{-10, 10};
        case MoveDirection::RightUp: return engine::Vec2{10, 10};
        case MoveDirection::LeftDown: return engine::Vec2{-10, -10};
        case MoveDirection::RightDown: return engine::Vec2{10, -10};
        // The one uneven entry: it climbs steeply, drifting 2 to the left for every 10 upwards.
        case MoveDirection::ItemUp: return engine::Vec2{-2, 10};
    }
    return std::nullopt;
}

std::optional<engine::Vec2> flightDirectionVector(MoveDirection direction) {
    // Nothing is not the same as `Stop`: `Stop` yields a zero velocity that is still applied,
    // while nothing makes `Flight::waitThenFly` leave the body's velocity as it is.
    if (direction == MoveDirection::ItemUp) return std::nullopt;
    return directionVector(direction);
}

}  // namespace game
