#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/ui/RichText.hpp"
#include "platform/engine/ui/TextAlignment.hpp"

namespace engine {

// Places the lines of a display text in a box of a given width: a line that does not fit wraps
// before the word (a run of non-space ASCII) or character that would overflow, and a word wider
// than the box breaks between its characters. Spaces at a wrap are dropped. Widths come from the
// font through `measure`, in whatever unit the caller draws in.
class TextLayout {
public:
    struct Piece {
        std::string text;
        std::optional<Color> color;  // the run's colour, if it had one
        float x = 0;                 // from the line's start
        float width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
        HorizontalAlignment align = HorizontalAlignment::Left;
    };
    using Measure = std::function<float(std::string_view utf8)>;

    // maxWidth of 0 or less: no wrapping.
    static std::vector<Line> wrap(const std::vector<RichText::Line>& lines, HorizontalAlignment defaultAlign,
                                  float maxWidth, const Measure& measure);

    // The words, spaces and single characters that a line may wrap between.
    static std::vector<std::string_view> tokens(std::string_view utf8);
    // The UTF-8 characters of a text (a broken byte counts as one).
    static std::vector<std::string_view> characters(std::string_view utf8);
};

}  // namespace engine
