#pragma once
#include "state/LocalCalendar.hpp"

namespace game {

// The device's clock in its local time zone.
class SystemCalendar : public LocalCalendar {
public:
    std::int32_t today() const override;
};

}  // namespace game
