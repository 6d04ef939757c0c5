#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace platform {

// JSON text from files, scenarios, requests and answers, read so that no input can crash the
// reader: nesting is bounded (copying and building a tree recurse once per level), and a number
// out of range is a reading error like any other. Header-only, as the asset tool uses it too.
class BoundedJson {
public:
    // Far above what any authored file needs, far below what overflows a stack.
    static constexpr int kMaxDepth = 64;

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws Error saying what is wrong; the caller adds which file.
    static nlohmann::json parse(std::string_view text, bool allowComments = false) {
        const auto boundDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            if (depth > kMaxDepth &&
                (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start))
                throw Error("nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return true;
        };
        try {
            return nlohmann::json::parse(text, boundDepth, true, allowComments);
        } catch (const nlohmann::json::out_of_range& e) {
            throw Error(std::string("a number out of range: ") + e.what());
        } catch (const nlohmann::json::exception& e) {
            throw Error(std::string("not valid JSON: ") + e.what());
        }
    }

    // Whether j is a number that T holds without wrapping or overflowing.
    template <class T>
    static bool fits(const nlohmann::json& j) {
        if constexpr (std::is_floating_point_v<T>) {
            return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<T>::max();
        } else {
            static_assert(std::is_integral_v<T>);
            if (!j.is_number_integer()) return false;
            if (j.is_number_unsigned())
                return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            const auto v = j.get<std::int64_t>();
            return v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                   (std::is_unsigned_v<T> || v <= static_cast<std::int64_t>(std::numeric_limits<T>::max()));
        }
    }
};

}  // namespace platform
