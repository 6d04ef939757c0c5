/*
 * Checks how text is split into lines and coloured pieces, with a fixed-width measure so that
 * expected widths can be counted by hand. A table of plain strings covers the wrapping, and
 * separate tests cover colour runs, alignment and the counting of characters.
 */
#include <gtest/gtest.h>

#include "platform/sdl/TextLayout.hpp"

namespace {

using engine::Color;
using engine::HorizontalAlignment;
using engine::RichText;
using engine::TextLayout;

// Every character is 10 units wide.
float measure(std::string_view s) { return 10.0f * static_cast<float>(TextLayout::characters(s).size()); }

// Joins the pieces of each line, so the cases compare text however a line is divided.
std::vector<std::string> texts(const std::vector<TextLayout::Line>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        std::string s;
        for (const auto& p : l.pieces) s += p.text;
        out.push_back(s);
    }
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    // In the units of measure, 10 per character; 0 turns wrapping off, so the width check skips
    // it.
    float width;
    std::vector<std::string> lines;
};

class TextWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksWhereTheBoxEnds) {
    const WrapCase& c = GetParam();
    const auto lines = TextLayout::wrap(RichText::plain(c.text), HorizontalAlignment::Left, c.width, measure);
    EXPECT_EQ(texts(lines), c.lines);
    for (const auto& l : lines)
        if (c.width > 0) {
            EXPECT_LE(l.width, c.width) << c.name;
        }
}

// At width 35 three characters fit (30) and a fourth would need 40, so eight break as 3 + 3 + 2.
// The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrap,
    testing::Values(WrapCase{"fits", "abc def", 100, {"abc def"}},
                    WrapCase{"beforeAWord", "hello world", 80, {"hello", "world"}},
                    WrapCase{"japaneseByCharacter", "あいうえおかきく", 35, {"あいう", "えおか", "きく"}},
                    WrapCase{"longWordBroken", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
                    WrapCase{"hardBreaksAndEmptyLine", "ab\n\ncd", 100, {"ab", "", "cd"}},
                    WrapCase{"noWidthNoWrap", "hello world", 0, {"hello world"}},
                    WrapCase{"spaceAtTheWrapDropped", "ab cd", 20, {"ab", "cd"}}),
    [](const testing::TestParamInfo<WrapCase>& i) { return std::string(i.param.name); });

TEST(TextLayout, RunsKeepTheirColoursAcrossAWrap) {
    // Three characters fit in 30, so the break falls inside the uncoloured run: its first
    // character starts at x = 20, after the two coloured ones, and its second opens the next line
    // at 0.
    const auto lines = TextLayout::wrap(RichText::parse("<color=red>あい</color>うえ"), HorizontalAlignment::Left, 30, measure);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    EXPECT_EQ(lines[0].pieces[0].text, "あい");
    EXPECT_TRUE(lines[0].pieces[0].color.has_value());
    EXPECT_EQ(lines[0].pieces[1].text, "う");
    EXPECT_FALSE(lines[0].pieces[1].color.has_value());
    EXPECT_FLOAT_EQ(lines[0].pieces[1].x, 20);
    EXPECT_FLOAT_EQ(lines[0].width, 30);
    ASSERT_EQ(lines[1].pieces.size(), 1u);
    EXPECT_EQ(lines[1].pieces[0].text, "え");
    EXPECT_FLOAT_EQ(lines[1].pieces[0].x, 0);
}

TEST(TextLayout, LineAlignmentComesFromItsTagElseTheText) {
    // With width 0 only the newline splits the text.
    const auto lines = TextLayout::wrap(RichText::parse("one\n<align=right>two</align>"), HorizontalAlignment::Center, 0, measure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].align, HorizontalAlignment::Center);
    EXPECT_EQ(lines[1].align, HorizontalAlignment::Right);
}

TEST(TextLayout, BrokenUtf8CountsByteByByte) {
    // The two bytes begin a three-byte character that never ends, so they count one each beside
    // the "a".
    EXPECT_EQ(TextLayout::characters("a\xE3\x81").size(), 3u);
    EXPECT_EQ(TextLayout::characters("aあ").size(), 2u);
}

}  // namespace
