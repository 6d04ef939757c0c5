#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace game {

// The enemy kinds by number: 1–12 the ordinary kinds (four kinds in three colours), 101–103 the
// bosses with 104 and 105 kept for more, 201 the boss-class kind without behaviour of its own and
// 301 the DJ. The number is the enemy's defeat-array index, its defeat key and its points field.
class EnemyNumbers {
public:
    static constexpr std::array<int, 19> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 101, 102, 103, 104, 105, 201, 301};

    // Position of the number in `all`, or nothing for a number that names no kind.
    static std::optional<std::size_t> indexOf(int number);
    static bool isKnown(int number) { return indexOf(number).has_value(); }
    // The three digits used in tags, keys and field names ("007").
    static std::string digits(int number);
};

}  // namespace game
