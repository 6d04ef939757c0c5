/*
 * Text is cut into tokens, and a LineBuilder per source line collects them into parts until one no
 * longer fits, then emits a finished line. Because tokens are cut run by run, a word whose colour
 * changes in the middle can also wrap at that point. The views returned by tokens and characters
 * point into the caller's text, which must outlive them.
 */
#include "platform/sdl/TextLayout.hpp"

namespace engine {
namespace {

// Length of a UTF-8 character from its first byte: 0xE3 begins one of 3 bytes. A byte that cannot
// begin a character counts as 1, so callers always move forward.
std::size_t characterLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

bool isWordByte(char c) { return static_cast<unsigned char>(c) < 0x80 && c != ' ' && c != '\t'; }
bool isSpace(std::string_view token) { return token == " " || token == "\t"; }

// Builds the wrapped lines of one source line, piece by piece.
class LineBuilder {
public:
    LineBuilder(float maxWidth, HorizontalAlignment align, const TextLayout::Measure& measure,
                std::vector<TextLayout::Line>& out)
        : maxWidth_(maxWidth), align_(align), measure_(measure), out_(out) {}

    void add(std::string_view token, const RichText::Run& run, std::size_t runIndex) {
        const float w = measure_(token);
        // With a maximum of 100 and 80 used, a token of 30 makes 110 and starts a new line, while
        // one of 20 still fits exactly.
        if (fits(w)) return append(token, w, run, runIndex);
        if (width_ > 0) {
            wrapLine();
            if (isSpace(token)) return;
            if (fits(w)) return append(token, w, run, runIndex);
        }
        // Wider than a whole line: character by character.
        for (std::string_view c : TextLayout::characters(token)) {
            const float cw = measure_(c);
            // The width_ check lets a character wider than the box stand alone on its line;
            // without it, an empty line would be emitted before it.
            if (!fits(cw) && width_ > 0) wrapLine();
            append(c, cw, run, runIndex);
        }
    }

    void finish() {
        TextLayout::Line line;
        line.align = align_;
        float x = 0;
        for (Part& p : parts_) {
            // Measured again as a whole, since a font may give joined text another width than the
            // sum of its tokens, and wrapLine may have trimmed it. A line without parts is still
            // emitted, so blank source lines keep their height.
            const float w = measure_(p.text);
            line.pieces.push_back({std::move(p.text), p.color, x, w});
            x += w;
        }
        line.width = x;
        out_.push_back(std::move(line));
        parts_.clear();
        width_ = 0;
    }

private:
    // Ends the line where the text runs over; the spaces it ended with go.
    void wrapLine() {
        while (!parts_.empty()) {
            std::string& t = parts_.back().text;
            while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
            // A part that was only spaces is removed and the trimming goes on into the part before
            // it.
            if (!t.empty()) break;
            parts_.pop_back();
        }
        finish();
    }

    struct Part {
        std::string text;
        std::optional<Color> color;
        std::size_t run;
    };
    bool fits(float w) const { return maxWidth_ <= 0 || width_ + w <= maxWidth_; }
    void append(std::string_view token, float w, const RichText::Run& run, std::size_t runIndex) {
        // Tokens of one run are joined into one part, so a line has one piece per run and not one
        // per word.
        if (parts_.empty() || parts_.back().run != runIndex) parts_.push_back({"", run.color, runIndex});
        parts_.back().text += token;
        width_ += w;
    }

    float maxWidth_;
    HorizontalAlignment align_;
    const TextLayout::Measure& measure_;
    std::vector<TextLayout::Line>& out_;
    std::vector<Part> parts_;
    float width_ = 0;
};

}  // namespace

std::vector<std::string_view> TextLayout::characters(std::string_view utf8) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = characterLength(static_cast<unsigned char>(utf8[i]));
        // A character cut off by the end of the text is taken byte by byte, which keeps substr and
        // i within it.
        if (i + n > utf8.size()) n = 1;
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<std::string_view> TextLayout::tokens(std::string_view utf8) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = 0;
        if (isWordByte(utf8[i])) {
            while (i + n < utf8.size() && isWordByte(utf8[i + n])) ++n;
        } else {
            n = characterLength(static_cast<unsigned char>(utf8[i]));
            if (i + n > utf8.size()) n = 1;
        }
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<TextLayout::Line> TextLayout::wrap(const std::vector<RichText::Line>& lines,
                                               HorizontalAlignment defaultAlign, float maxWidth,
                                               const Measure& measure) {
    std::vector<Line> out;
    for (const RichText::Line& source : lines) {
        LineBuilder builder(maxWidth, source.align.value_or(defaultAlign), measure, out);
        for (std::size_t r = 0; r < source.runs.size(); ++r)
            for (std::string_view token : tokens(source.runs[r].text)) builder.add(token, source.runs[r], r);
        // Called directly, not through wrapLine, so spaces at the end of a source line are kept
        // and count in its width.
        builder.finish();
    }
    return out;
}

}  // namespace engine
