/*
 * Defines text alignments as one combined value that splits into a horizontal and a vertical part
 * by arithmetic.
 */
#pragma once
#include <array>

#include "platform/engine/FieldCodec.hpp"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Upper, Middle, Lower };

// Where a text sits in its rectangle.
enum class TextAlignment {
    // The order matters: three to a row, so value % 3 is the column and value / 3 the row.
    // LowerCenter is 7, giving 1 (Center) and 2 (Lower).
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

constexpr HorizontalAlignment horizontalOf(TextAlignment a) {
    return static_cast<HorizontalAlignment>(static_cast<int>(a) % 3);
}
constexpr VerticalAlignment verticalOf(TextAlignment a) { return static_cast<VerticalAlignment>(static_cast<int>(a) / 3); }

template <>
struct EnumNames<TextAlignment> {
    // Names stand in the order of the enumerators.
    static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight",  "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

}  // namespace engine
