/*
 * Turns parsed JSON art recipes into a palette, named shape lists and named sprites, then answers
 * questions about one sprite at a time. Loading merges the files first and then runs info() on
 * every sprite, since a base may sit in a later file. info() takes the geometry from the sprite or
 * its chain of bases. render() starts from that geometry, has ShapeReader turn the recipe into
 * draw ops and has Rasterizer paint them on a new Image. After loading, the maps are only read,
 * through const methods.
 */
#include "tools/assetgen/ArtBook.hpp"

#include <algorithm>

#include "platform/json/BoundedJson.hpp"
#include "tools/assetgen/Rasterizer.hpp"
#include "tools/assetgen/RecipeError.hpp"
#include "tools/assetgen/RecipeValues.hpp"
#include "tools/assetgen/ShapeReader.hpp"

namespace assetgen {

namespace {

// Limits a sprite's width and height, and also each slice border. Image keeps four floats a pixel,
// so a full 4096 by 4096 canvas already takes 256 MiB.
constexpr int kMaxSide = 4096;

}  // namespace


ArtBook ArtBook::load(const std::filesystem::path& artDir) {
    if (!std::filesystem::is_directory(artDir)) throw RecipeError(artDir.string() + ": no art folder");
    std::vector<std::pair<std::string, Json>> files;
    for (const auto& p : RecipeValues::jsonFilesIn(artDir)) files.emplace_back(p.string(), RecipeValues::readFile(p));
    return fromFiles(files);
}

// The result of info() is dropped on purpose: the call is made for its exceptions. Shapes are not
// read here, so a mistake inside a shape list only shows when render() runs.
ArtBook ArtBook::fromFiles(const std::vector<std::pair<std::string, Json>>& files) {
    ArtBook book;
    for (const auto& [file, content] : files) book.addFile(file, content);
    for (const std::string& name : book.order_) book.info(name);  // sizes and bases are checked up front
    return book;
}

// Merges one file into the book. Names are shared by all files, so a colour, part or sprite that
// repeats one from an earlier file is an error, not an override.
void ArtBook::addFile(const std::string& file, const Json& content) {
    if (!content.is_object()) throw RecipeError(file + ": expected an object with colors, parts or sprites");
    // An unknown key is refused so that a slip such as "sprite" for "sprites" does not silently
    // drop a whole section.
    for (auto it = content.begin(); it != content.end(); ++it)
        if (it.key() != "colors" && it.key() != "parts" && it.key() != "sprites")
            throw RecipeError(file + ": unknown key \"" + it.key() + "\"");
    // A missing section becomes an empty one. The named copies matter: items() only refers to its
    // JSON, so the object has to outlive the loops below.
    const Json colors = content.value("colors", Json::object());
    const Json parts = content.value("parts", Json::object());
    if (!colors.is_object() || !parts.is_object()) throw RecipeError(file + ": colors and parts must be objects");
    for (auto& [name, value] : colors.items()) {
        const auto color = value.is_string() ? Color::parseHex(value.get<std::string>()) : std::nullopt;
        if (!color) throw RecipeError(file + ": colour \"" + name + "\" must be \"#rrggbb\" or \"#rrggbbaa\"");
        if (!palette_.emplace(name, *color).second) throw RecipeError(file + ": colour \"" + name + "\" defined twice");
    }
    for (auto& [name, value] : parts.items()) {
        if (!value.is_array()) throw RecipeError(file + ": part \"" + name + "\" must be a list of shapes");
        if (!parts_.emplace(name, value).second) throw RecipeError(file + ": part \"" + name + "\" defined twice");
    }
    const Json sprites = content.value("sprites", Json::array());
    if (!sprites.is_array()) throw RecipeError(file + ": sprites must be a list");
    for (const Json& recipe : sprites) {
        if (!recipe.is_object() || !recipe.contains("name") || !recipe["name"].is_string())
            throw RecipeError(file + ": every sprite needs a \"name\"");
        const std::string name = recipe["name"].get<std::string>();
        const std::string where = file + ": sprite \"" + name + "\"";
        // Keys that only matter while drawing, such as "under" and "shapes", are let through by
        // name here; their contents go on to ShapeReader with the recipe.
        for (auto it = recipe.begin(); it != recipe.end(); ++it) {
            static const char* const known[] = {"name", "size", "pivot", "wrapX", "slice", "base", "colors", "under", "shapes"};
            if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) == std::end(known))
                throw RecipeError(where + ": unknown key \"" + it.key() + "\"");
        }
        // The name becomes a path under sprites/, so it may only name folders and a file there.
        if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos ||
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_/-") != std::string::npos)
            throw RecipeError(where + ": a name uses letters, digits, '_', '-' and '/' between folder names");
        // The name joins order_ only after the map has accepted it, so order_ lists each sprite
        // once, in reading order.
        if (!sprites_.emplace(name, Entry{file, recipe}).second) throw RecipeError(where + ": defined twice");
        order_.push_back(name);
    }
}

// The where text describes whoever asked for the name, so that the error points at the referring
// recipe. The returned reference stays good because std::map does not move its elements.
const ArtBook::Entry& ArtBook::entry(const std::string& name, const std::string& where) const {
    const auto found = sprites_.find(name);
    if (found == sprites_.end()) throw RecipeError(where + ": unknown sprite \"" + name + "\"");
    return found->second;
}

// A key of the sprite, or of the nearest base that has it.
const ArtBook::Json* ArtBook::inherited(const Entry& e, const char* key) const {
    const Entry* at = &e;
    // Looks at the sprite itself and up to 31 bases. Without the limit, A based on B and B based
    // on A would go round for ever; a longer honest chain ends in the same error.
    for (int depth = 0; depth < 32; ++depth) {
        if (at->recipe.contains(key)) return &at->recipe[key];
        // Null means that nobody in the chain has the key; the caller decides whether that is an
        // error, as for size, or leaves a default, as for pivot.
        if (!at->recipe.contains("base")) return nullptr;
        if (!at->recipe["base"].is_string()) throw RecipeError(at->file + ": sprite base must be a sprite name");
        at = &entry(at->recipe["base"].get<std::string>(), at->file + ": sprite \"" + at->recipe["name"].get<std::string>() + "\"");
    }
    throw RecipeError(e.file + ": sprite \"" + e.recipe["name"].get<std::string>() + "\": bases form a loop");
}

// Collects the geometry without drawing. Keys absent from the whole chain leave the SpriteInfo
// defaults in place.
SpriteInfo ArtBook::info(const std::string& name) const {
    const Entry& e = entry(name, "sprite list");
    const std::string where = e.file + ": sprite \"" + name + "\"";
    SpriteInfo info;
    info.name = name;
    const Json* size = inherited(e, "size");
    if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() || !(*size)[1].is_number_integer())
        throw RecipeError(where + ": size must be [width, height] in whole pixels");
    // The fits check has to come before get<int>(), which narrows a 64-bit number without
    // complaint: 4294967297 would turn into 1 and pass the range test.
    const auto side = [&](const Json& value) {
        if (!platform::BoundedJson::fits<int>(value) || value.get<int>() < 1 || value.get<int>() > kMaxSide)
            throw RecipeError(where + ": size must be 1 to " + std::to_string(kMaxSide) + " pixels a side");
        return value.get<int>();
    };
    info.width = side((*size)[0]);
    info.height = side((*size)[1]);
    // The pivot is a share of the size, not pixels, and has no range check, so a point outside the
    // picture is accepted.
    if (const Json* pivot = inherited(e, "pivot")) {
        if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() || !(*pivot)[1].is_number())
            throw RecipeError(where + ": pivot must be [x, y] as shares of the size");
        info.pivotX = (*pivot)[0].get<double>();
        info.pivotY = (*pivot)[1].get<double>();
    }
    if (const Json* wrap = inherited(e, "wrapX")) {
        if (!wrap->is_boolean()) throw RecipeError(where + ": wrapX must be true or false");
        info.wrapX = wrap->get<bool>();
    }
    // An inherited slice is measured against this sprite's own size, so a smaller sprite may have
    // to replace its base's slice. Opposite borders may meet but not overlap: at width 32, 16 and
    // 16 pass while 20 and 16 do not.
    if (const Json* slice = inherited(e, "slice")) {
        if (!slice->is_array() || slice->size() != 4) throw RecipeError(where + ": slice must be [left, top, right, bottom]");
        std::array<int, 4> borders{};
        for (size_t i = 0; i < 4; ++i) borders[i] = RecipeValues::wholeIn((*slice)[i], where + ": slice", 0, kMaxSide);
        if (borders[0] + borders[2] > info.width || borders[1] + borders[3] > info.height)
            throw RecipeError(where + ": slice borders do not fit the size");
        info.slice = borders;
    }
    return info;
}

Image ArtBook::render(const std::string& name) const {
    const SpriteInfo geometry = info(name);
    const Entry& e = entry(name, "sprite list");
    // The library points into this book's maps and its lookup captures this, so the reader must
    // not outlive the book.
    ShapeReader::Library library{&palette_, &parts_,
                                 [this](const std::string& other, const std::string& where) -> const Json& {
                                     return entry(other, where).recipe;
                                 }};
    ShapeReader reader(library, static_cast<float>(geometry.width));
    std::vector<DrawOp> ops;
    reader.readSprite(e.recipe, Affine{}, e.file + ": sprite \"" + name + "\"", ops);
    Image image(geometry.width, geometry.height);
    // The list order is the painting order. The last argument is the distance after which the
    // picture repeats sideways: the canvas width for a wrapping sprite, 0 for one that does not
    // wrap.
    for (const DrawOp& op : ops) Rasterizer::draw(image, op, geometry.wrapX ? static_cast<float>(geometry.width) : 0.0f);
    return image;
}

}  // namespace assetgen
