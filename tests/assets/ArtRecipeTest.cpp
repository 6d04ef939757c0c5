/*
 * Feeds small art recipes, written as JSON text, through parsing, ArtBook and rendering, then
 * checks single pixels, sprite details or error messages. Each recipe is put together from an
 * opening brace, the shared palette and the test's own sprites, and goes in under the file name
 * art.json, which the error tests look for again. The pixel tests pick points just inside and just
 * outside an edge, so a shift in placement, size or colour lookup shows up.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/assetgen/ArtBook.hpp"
#include "tools/assetgen/RecipeError.hpp"
#include "tools/assetgen/RecipeValues.hpp"

using assetgen::ArtBook;
using assetgen::Color;
using assetgen::Image;
using assetgen::RecipeError;
using assetgen::RecipeValues;
using Json = nlohmann::json;

namespace {

ArtBook bookOf(const std::string& text) { return ArtBook::fromFiles({{"art.json", RecipeValues::parse(text, "art.json")}}); }

// A fragment without outer braces: callers put "{" before it and continue with a comma and their
// own keys.
const char* const kPalette = R"("colors": {"red": "#ff0000", "blue": "#0000ff", "ink": "#101010"})";

// Channels run from 0 to 1. The tolerance of 0.01 is wider than one 8-bit step (1/255, about
// 0.004), so rounding passes but a wrong colour does not.
void expectColor(const Color& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 0.01f);
    EXPECT_NEAR(c.g, g, 0.01f);
    EXPECT_NEAR(c.b, b, 0.01f);
    EXPECT_NEAR(c.a, a, 0.01f);
}

}  // namespace

TEST(ArtRecipe, SizePivotSliceAndWrapComeFromTheRecipeOrItsBase) {
    const ArtBook book = bookOf(std::string("{") + kPalette + R"(, "sprites": [
        {"name": "ui/base", "size": [40, 20], "pivot": [0.25, 1], "slice": [8, 4, 8, 4], "wrapX": true,
         "shapes": [{"rect": [0, 0, 40, 20], "fill": "red"}]},
        {"name": "ui/derived", "base": "ui/base", "colors": {"red": "blue"}}]})");
    // The derived sprite states only a base and a colour change, so the same expectations for both
    // names show that the other settings are inherited.
    for (const char* name : {"ui/base", "ui/derived"}) {
        const auto info = book.info(name);
        EXPECT_EQ(info.width, 40);
        EXPECT_EQ(info.height, 20);
        EXPECT_DOUBLE_EQ(info.pivotX, 0.25);
        EXPECT_DOUBLE_EQ(info.pivotY, 1.0);
        EXPECT_TRUE(info.wrapX);
        ASSERT_TRUE(info.slice.has_value());
        EXPECT_EQ((*info.slice)[0], 8);
    }
    EXPECT_EQ(book.spriteNames(), (std::vector<std::string>{"ui/base", "ui/derived"}));
}

TEST(ArtRecipe, OutermostRenameWins) {
    // The part paints "body"; its placement names body red; the sprite turns red into blue, and a
    // derived sprite turns the base's own rename around again.
    const ArtBook book = bookOf(std::string("{") + kPalette + R"(,
        "parts": {"dot": [{"rect": [0, 0, 4, 4], "fill": "body"}]},
        "sprites": [
          {"name": "a", "size": [4, 4], "shapes": [{"part": "dot", "colors": {"body": "red"}}]},
          {"name": "b", "base": "a", "colors": {"red": "blue"}},
          {"name": "c", "size": [4, 4], "colors": {"body": "ink@0.5"}, "shapes": [{"part": "dot", "colors": {"body": "red"}}]}]})");
    expectColor(book.render("a").pixel(1, 1), 1, 0, 0, 1);
    expectColor(book.render("b").pixel(1, 1), 0, 0, 1, 1);
    expectColor(book.render("c").pixel(1, 1), 0.063f, 0.063f, 0.063f, 0.5f);
}

TEST(ArtRecipe, OutlineGroupDrawsOneRimAroundTheUnionOfItsShapes) {
    const ArtBook book = bookOf(std::string("{") + kPalette + R"(, "sprites": [
        {"name": "pair", "size": [40, 20], "shapes": [{"group": [
            {"circle": [12, 10, 6], "fill": "red"}, {"circle": [22, 10, 6], "fill": "red"}], "outline": ["ink", 2]}]}]})");
    // The circles cover x 6 to 18 and 16 to 28 on the middle row, so they overlap from 16 to 18.
    // The rim of 2 reaches out to about x 4, which puts pixel 5 in the rim and pixel 1 outside the
    // shape.
    const Image image = book.render("pair");
    expectColor(image.pixel(17, 10), 1, 0, 0, 1);   // where the circles overlap: fill, no rim between them
    expectColor(image.pixel(5, 10), 0.063f, 0.063f, 0.063f, 1);  // left rim
    EXPECT_EQ(image.pixel(1, 10).a, 0.0f);
}

TEST(ArtRecipe, SpriteNodePlacesAnotherSpriteByItsPivot) {
    const ArtBook book = bookOf(std::string("{") + kPalette + R"(, "sprites": [
        {"name": "dot", "size": [4, 4], "pivot": [0, 0], "shapes": [{"rect": [0, 0, 4, 4], "fill": "red"}]},
        {"name": "sheet", "size": [20, 20], "shapes": [{"sprite": "dot", "at": [10, 12], "scale": 2}]}]})");
    // The dot's pivot is its corner at 0, 0, so that corner lands on 10, 12. At scale 2 the 4 x 4
    // dot becomes 8 x 8 and covers x 10 to 17 and y 12 to 19; the checks take both end corners and
    // the columns next to them.
    const Image image = book.render("sheet");
    expectColor(image.pixel(10, 12), 1, 0, 0, 1);
    expectColor(image.pixel(17, 19), 1, 0, 0, 1);
    EXPECT_EQ(image.pixel(9, 12).a, 0.0f);
    EXPECT_EQ(image.pixel(18, 12).a, 0.0f);
}

TEST(ArtRecipe, ScatterIsTheSameOnEveryBuild) {
    const std::string recipe = std::string("{") + kPalette + R"(, "sprites": [
        {"name": "stars", "size": [64, 64], "shapes": [{"scatter": 20, "seed": 7, "area": [0, 0, 64, 64],
         "pick": {"c": ["red", "blue"]}, "group": [{"circle": [0, 0, 2], "fill": "c"}]}]}]})";
    // Two separate books are built, so the equality cannot come from a picture kept inside one
    // book. Positions and colour picks have to follow from the recipe and its seed.
    EXPECT_EQ(bookOf(recipe).render("stars").toRgba8(), bookOf(recipe).render("stars").toRgba8());
}

TEST(ArtRecipe, BadRecipesNameTheFileSpriteAndPlace) {
    // Three thousand nested lists must end in a RecipeError instead of exhausting the stack. The
    // string has to outlive the table below, which keeps a pointer into it.
    const std::string deepList = std::string(3000, '[') + std::string(3000, ']');
    struct Case {
        const char* sprites;
        const char* message;
    };
    // Several numbers sit just past a limit of a C++ type. 4294967304 is 2^32 + 8, which would
    // pass as a valid 8 if cut to 32 bits; two slices of 2147483647 would overflow an int when
    // added; 1e39 fits a double but not a float, and 1e400 fits neither. The scatter of 2000 is
    // within its own range, but with 500 repeats inside it asks for 1000000 shapes, so the total
    // needs a limit of its own.
    const Case cases[] = {
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"circle": [4, 4, 2], "fill": "mauve"}]}])", "sprite \"s\": shapes[0]: fill: unknown colour \"mauve\""},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"part": "nope"}]}])", "unknown part \"nope\""},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"circle": [4, 4], "fill": "red"}]}])", "shapes[0]: circle: expected a list of 3 numbers"},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"circle": [4, 4, 2], "fil": "red"}]}])", "unknown key \"fil\""},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"circle": [4, 4, 2]}]}])", "nothing to draw"},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"circle": [4, 4, 2], "rect": [0, 0, 2, 2], "fill": "red"}]}])", "one shape per node"},
        {R"([{"name": "s", "size": [0, 8], "shapes": []}])", "size must be 1 to 4096"},
        {R"([{"name": "s", "base": "missing"}])", "unknown sprite \"missing\""},
        {R"([{"name": "a", "base": "b"}, {"name": "b", "base": "a"}])", "bases form a loop"},
        {R"([{"name": "../evil", "size": [8, 8]}])", "a name uses letters"},
        {R"([{"name": "ui//x", "size": [8, 8]}])", "a name uses letters"},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"scatter": 5000, "area": [0, 0, 8, 8], "group": []}]}])", "scatter: expected a number from 1 to 2000"},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"scatter": 2000, "area": [0, 0, 8, 8], "group": [
            {"repeat": 500, "group": [{"circle": [0, 0, 1], "fill": "red"}]}]}]}])", "more than 100000 shapes"},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"circle": [4, 4, 2], "fill": "x"}], "colors": {"x": "y", "y": "x"}}])", "go round in a loop"},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"hills": {"base": 4, "waves": [[1, 1.5, 0]]}, "fill": "red"}]}])", "whole numbers"},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"sprite": "s"}]}])", "nest too deeply"},
        {R"([{"name": "s", "size": [4294967304, 8], "shapes": []}])", "size must be 1 to 4096"},
        {R"([{"name": "s", "size": [8, 8], "slice": [2147483647, 0, 2147483647, 0], "shapes": []}])",
         "sprite \"s\": slice: expected a whole number from 0 to 4096"},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"circle": [4, 4, 1e39], "fill": "red"}]}])",
         "shapes[0]: circle: the number 1e+39 is out of range"},
        {R"([{"name": "s", "size": [8, 8], "shapes": [{"circle": [4, 4, 1e400], "fill": "red"}]}])", "a number out of range"},
        {deepList.c_str(), "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprites);
        try {
            const ArtBook book = bookOf(std::string("{") + kPalette + ", \"sprites\": " + c.sprites + "}");
            // Some mistakes may come out while the book is built and others while a sprite is
            // drawn, so the try block covers both and renders each sprite.
            for (const std::string& name : book.spriteNames()) book.render(name);
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const RecipeError& e) {
            // The expected text may stand anywhere in the message, so a case can give just the
            // part that matters to it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with position 0 can match only at the start, which makes this a test that the
            // message begins with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("art.json", 0), 0u) << e.what();
        }
    }
}
