#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/Color.hpp"
#include "tools/assetgen/DrawOp.hpp"

namespace assetgen {

// Turns the shape nodes of an art recipe into draw ops: primitives with fills, strokes, outlines
// and clips; groups, reusable parts and other sprites placed with a transform; repeats and seeded
// scatters; colour names looked up in the palette after the renames of the enclosing nodes.
class ShapeReader {
public:
    using Json = nlohmann::json;
    struct Library {
        const std::map<std::string, Color>* palette;
        const std::map<std::string, Json>* parts;
        // The nodes, size and pivot of another sprite, for "sprite" nodes; throws if unknown.
        std::function<const Json&(const std::string& name, const std::string& where)> sprite;
    };

    ShapeReader(Library library, float canvasWidth) : library_(std::move(library)), canvasWidth_(canvasWidth) {}

    // Appends the ops of a whole sprite recipe (its base first) placed by placement; where names
    // the recipe in error messages.
    void readSprite(const Json& recipe, const Affine& placement, const std::string& where, std::vector<DrawOp>& out);

private:
    struct Outline {
        Paint paint;
        float width;
    };
    struct Frame {
        Affine placement;
        std::vector<const Json*> renames;  // outermost first
        std::vector<Mask> clips;
        float opacity = 1;
        const Outline* outlineOnly = nullptr;  // set while drawing a group's outline pass
        int depth = 0;
    };

    void readList(const Json& nodes, const Frame& frame, const std::string& where, std::vector<DrawOp>& out);
    void readNode(const Json& node, const Frame& frame, const std::string& where, std::vector<DrawOp>& out);
    void readSpriteInto(const Json& recipe, const Frame& frame, const std::string& where, std::vector<DrawOp>& out);
    void readPrimitive(const Json& node, const Frame& frame, const std::string& where, std::vector<DrawOp>& out);
    void readGroupLike(const Json& node, const Json& children, const Frame& frame, const std::string& where,
                       std::vector<DrawOp>& out);

    Frame childFrame(const Json& node, const Frame& frame, const std::string& where) const;
    Shape readShape(const Json& node, const std::string& where, float& grow) const;
    Paint readPaint(const Json& value, const Frame& frame, const std::string& where) const;
    Color resolveColor(const std::string& text, const Frame& frame, const std::string& where) const;
    Outline readOutline(const Json& value, const Frame& frame, const std::string& where) const;

    Library library_;
    float canvasWidth_;
    std::deque<Json> scratch_;  // colours picked by scatters, alive as long as the frames that name them
};

}  // namespace assetgen
