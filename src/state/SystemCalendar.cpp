/*
 * Gives today's date in the device's local time zone as a day number.
 */
#include "state/SystemCalendar.hpp"

#include <ctime>

namespace game {

std::int32_t SystemCalendar::today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // `tm_year` counts from 1900 and `tm_mon` from 0, hence the two offsets.
    return dateNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace game
