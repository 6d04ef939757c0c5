#pragma once
#include <cstdint>

namespace game {

// Today's local date as year × 10000 + month × 100 + day (2026-12-23 is 20261223). An interface,
// so that tests and scenarios can choose the day.
class LocalCalendar {
public:
    virtual ~LocalCalendar() = default;
    virtual std::int32_t today() const = 0;

    static constexpr std::int32_t dateNumber(int year, int month, int day) { return year * 10000 + month * 100 + day; }
};

}  // namespace game
