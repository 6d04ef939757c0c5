#pragma once
#include "platform/engine/Component.hpp"

namespace game {

// Keeps its text showing the points held ("1200 pt", "9999999+ pt"), whoever changed them.
class PossessionPtLabel : public engine::Component {
public:
    void update() override;
};

}  // namespace game
