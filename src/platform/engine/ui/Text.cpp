/*
 * Parses the text on demand and gives each run its final colour.
 */
#include "platform/engine/ui/Text.hpp"

namespace engine {

const std::vector<RichText::Line>& Text::lines() const {
    // richText is a public field that can change without a call, so both inputs are compared with
    // the ones last parsed. A new parse replaces the lines behind references returned earlier.
    if (!parsed_ || parsedRich_ != richText || parsedText_ != text_) {
        lines_ = richText ? RichText::parse(text_) : RichText::plain(text_);
        parsedText_ = text_;
        parsedRich_ = richText;
        parsed_ = true;
    }
    return lines_;
}

Color Text::drawColor(const RichText::Run& run) const {
    const Color base = Graphic::drawColor();
    if (!run.color) return base;
    const Color t = tint();
    // base.a already holds the opacity of the text, the tint and the groups, so only the tag's
    // alpha is added to the product.
    return {run.color->r * t.r, run.color->g * t.g, run.color->b * t.b, run.color->a * base.a};
}

}  // namespace engine
