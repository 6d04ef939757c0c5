#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/ui/TextAlignment.hpp"

namespace engine {

// Splits a display text into lines of coloured runs. Tags: <color=name> or <color=#RRGGBB[AA]>
// … </color>, and <align=left|center|right> … </align>; both nest. A line takes the alignment in
// force at its first character (an empty line, the one at its end). Anything else in angle
// brackets, and a closing tag with nothing open, stays in the text as written.
class RichText {
public:
    struct Run {
        std::string text;
        std::optional<Color> color;  // none: the text's own colour
        bool operator==(const Run&) const = default;
    };
    struct Line {
        std::vector<Run> runs;
        std::optional<HorizontalAlignment> align;  // none: the text's own alignment
        bool operator==(const Line&) const = default;
    };

    static std::vector<Line> parse(std::string_view text);
    // Only line breaks, no tags.
    static std::vector<Line> plain(std::string_view text);
    // A colour name ("red", "yellow", …) or "#RRGGBB" / "#RRGGBBAA".
    static std::optional<Color> parseColor(std::string_view value);
};

}  // namespace engine
