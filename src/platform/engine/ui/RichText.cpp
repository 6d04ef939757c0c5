/*
 * Parses display text into lines of coloured runs in one pass. parse hands plain stretches and
 * line breaks to a LineBuilder, while applyTag pushes and pops the builder's colour and alignment
 * stacks. A refused tag falls through and is appended as ordinary characters. The stacks outlive a
 * line break, so an open colour carries over to the next line. plain splits at the same breaks
 * without reading tags.
 */
#include "platform/engine/ui/RichText.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},   {"black", 0x000000},  {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},   {"darkblue", 0x00008B}, {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},   {"gray", 0x808080},   {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},     {"olive", 0x808000},
    {"orange", 0xFFA500}, {"purple", 0x800080}, {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},   {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
};

// Takes the byte at the given shift as a fraction of 255: 0xFFA500 at shift 8 gives 0xA5, so 165 /
// 255, about 0.647.
float channel(unsigned value, int shift) { return static_cast<float>((value >> shift) & 0xFF) / 255.0f; }

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, so the lambda takes each byte as
    // unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view unquote(std::string_view v) {
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

std::optional<HorizontalAlignment> parseAlign(std::string_view value) {
    const std::string v = lower(unquote(value));
    if (v == "left") return HorizontalAlignment::Left;
    if (v == "center") return HorizontalAlignment::Center;
    if (v == "right") return HorizontalAlignment::Right;
    return std::nullopt;
}

// Builds lines while the parser walks the text.
class LineBuilder {
public:
    // Values of the open tags, innermost last; when a stack is empty the run or line gets no value
    // of its own.
    std::vector<Color> colors;
    std::vector<HorizontalAlignment> aligns;

    void append(std::string_view chars) {
        Line& line = lines_.back();
        if (!alignFixed_) fixAlign();
        const std::optional<Color> color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
        // A new run starts only when the colour changes, so "a < b", which arrives in two pieces,
        // stays one run.
        if (line.runs.empty() || line.runs.back().color != color) line.runs.push_back({"", color});
        line.runs.back().text.append(chars);
    }
    void breakLine() {
        // A line still open here has had no characters, so it takes the alignment in force at its
        // end.
        if (!alignFixed_) fixAlign();
        lines_.emplace_back();
        alignFixed_ = false;
    }
    std::vector<RichText::Line> finish() {
        if (!alignFixed_) fixAlign();
        // Moves the lines out, so this must be the last call on the builder.
        return std::move(lines_);
    }

private:
    using Line = RichText::Line;
    void fixAlign() {
        lines_.back().align = aligns.empty() ? std::nullopt : std::optional<HorizontalAlignment>(aligns.back());
        alignFixed_ = true;
    }
    std::vector<Line> lines_{Line{}};
    // Set once the current line has its alignment; tags after its first character then affect only
    // later lines.
    bool alignFixed_ = false;
};

// Applies the tag between '<' and '>'; false when it is not one we know, so it stays as text.
bool applyTag(std::string_view tag, LineBuilder& b) {
    constexpr std::string_view kColor = "color=", kAlign = "align=";
    // Tag names must match exactly, in lower case and without spaces; only the values are compared
    // without regard to case.
    if (tag.substr(0, kColor.size()) == kColor) {
        const auto c = RichText::parseColor(unquote(tag.substr(kColor.size())));
        if (!c) return false;
        b.colors.push_back(*c);
        return true;
    }
    if (tag.substr(0, kAlign.size()) == kAlign) {
        const auto a = parseAlign(tag.substr(kAlign.size()));
        if (!a) return false;
        b.aligns.push_back(*a);
        return true;
    }
    auto close = [&tag](std::string_view name, auto& stack) {
        // Colour and alignment have separate stacks, so their closing tags may come in either
        // order. Returning false on an empty stack keeps pop_back from running on it.
        if (tag.size() != name.size() + 1 || tag[0] != '/' || tag.substr(1) != name || stack.empty()) return false;
        stack.pop_back();
        return true;
    };
    return close("color", b.colors) || close("align", b.aligns);
}

}  // namespace

std::optional<Color> RichText::parseColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        // Checked before stoul, which would throw on text without digits and accept a sign or stop
        // early at a bad character. Eight digits at most also fit in 32 bits.
        if ((hex.size() != 6 && hex.size() != 8) ||
            hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
            return std::nullopt;
        const unsigned v = static_cast<unsigned>(std::stoul(std::string(hex), nullptr, 16));
        if (hex.size() == 6) return Color{channel(v, 16), channel(v, 8), channel(v, 0), 1};
        // With eight digits the alpha is the lowest byte: #FF000080 is red with alpha 128 / 255,
        // about 0.5.
        return Color{channel(v, 24), channel(v, 16), channel(v, 8), channel(v, 0)};
    }
    const std::string name = lower(value);
    for (const auto& n : kNamedColors)
        if (n.name == name) return Color{channel(n.rgb, 16), channel(n.rgb, 8), channel(n.rgb, 0), 1};
    return std::nullopt;
}

std::vector<RichText::Line> RichText::parse(std::string_view text) {
    LineBuilder b;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            b.breakLine();
            ++i;
            continue;
        }
        if (c == '<') {
            // The search also stops at a line break or another '<', so a tag cannot span lines,
            // and in "<<color=red>" the first '<' is text while the second opens the tag.
            const auto end = text.find_first_of(">\n<", i + 1);
            if (end != std::string_view::npos && text[end] == '>' && applyTag(text.substr(i + 1, end - i - 1), b)) {
                i = end + 1;
                continue;
            }
        }
        // Plain characters up to the next break or possible tag go in one piece.
        const auto next = text.find_first_of("\n<", i + 1);
        const std::size_t stop = next == std::string_view::npos ? text.size() : next;
        b.append(text.substr(i, stop - i));
        // stop is at least i + 1, so a refused '<' is consumed and the loop moves on.
        i = stop;
    }
    return b.finish();
}

std::vector<RichText::Line> RichText::plain(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    // Runs once more after the last break: "a\n" gives two lines, the second without runs, and an
    // empty text gives one line.
    while (true) {
        const auto nl = text.find('\n', start);
        const std::string_view piece = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        Line line;
        if (!piece.empty()) line.runs.push_back({std::string(piece), std::nullopt});
        lines.push_back(std::move(line));
        if (nl == std::string_view::npos) return lines;
        start = nl + 1;
    }
}

}  // namespace engine
