#pragma once
#include <string>
#include <vector>

#include "platform/engine/ui/Graphic.hpp"
#include "platform/engine/ui/RichText.hpp"
#include "platform/engine/ui/TextAlignment.hpp"

namespace engine {

// A display text in its element's rectangle. Its lines are the hard breaks of the text; the
// renderer wraps a line that is wider than the rectangle.
class Text : public Graphic {
public:
    int fontSize = 36;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool richText = true;

    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; }

    // The text split into lines of runs (tags read when richText is on), kept until it changes.
    const std::vector<RichText::Line>& lines() const;
    HorizontalAlignment alignmentOf(const RichText::Line& line) const {
        return line.align.value_or(horizontalOf(alignment));
    }
    using Graphic::drawColor;
    // A run's colour to draw with: a tag's colour replaces the text's own, and the opacity of
    // both, the tint and the canvas groups multiply.
    Color drawColor(const RichText::Run& run) const;

private:
    std::string text_;
    mutable std::string parsedText_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
    mutable std::vector<RichText::Line> lines_;
};

}  // namespace engine
