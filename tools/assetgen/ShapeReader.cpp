/*
 * Turns JSON recipes into a flat list of DrawOps. readSprite starts a Frame, readSpriteInto and
 * readList walk the nodes, and readNode sends each to a repeat, scatter, group, part or sprite,
 * which recurse, or to readPrimitive, which appends the ops. The Frame is copied on the way down
 * and carries placement, opacity, clips, colour renames, depth and a pending group outline, so a
 * node affects its children but not its siblings. Renames are held as pointers into the recipes
 * and into scratch_, so that JSON has to stay in place while a sprite is read.
 */
#include "tools/assetgen/ShapeReader.hpp"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/DeterministicRandom.hpp"
#include "tools/assetgen/RecipeValues.hpp"

namespace assetgen {

namespace {

using Json = nlohmann::json;

// Depth grows by one for each sprite level and each childFrame call, so placing a sprite through a
// node uses up two.
constexpr int kMaxDepth = 24;
constexpr size_t kMaxOps = 100000;  // keeps a runaway scatter of scatters from stalling the build
constexpr float kPi = 3.14159265f;

// readShape has a branch for each kind and treats what is left at its end as hills, so a new kind
// needs a name here and a branch above that point.
const std::vector<std::string> kShapeKinds = {"circle", "ellipse", "egg", "rect", "poly", "line", "arc", "star", "blob", "spline", "hills"};
// Keys of a node that places others, with the keys of its own kind.
std::vector<std::string> withPlacement(std::vector<std::string> own) {
    // These are the keys childFrame reads. One added there must be added here too, or checkKeys
    // rejects it.
    own.insert(own.end(), {"at", "scale", "rotate", "flip", "colors", "clip", "opacity"});
    return own;
}

[[noreturn]] void fail(const std::string& where, const std::string& problem) { RecipeValues::fail(where, problem); }
float number(const Json& v, const std::string& where) { return RecipeValues::number(v, where); }

std::vector<float> numbers(const Json& v, const std::string& where, size_t minCount, size_t maxCount) {
    // The count is checked before anything is read, so callers can index the result directly. A
    // required key that is absent arrives here as null and fails as not being a list.
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        const std::string count = minCount == maxCount ? std::to_string(minCount)
                                                       : std::to_string(minCount) + " to " + std::to_string(maxCount);
        fail(where, "expected a list of " + count + " numbers, found " + v.dump());
    }
    std::vector<float> out;
    for (const Json& item : v) out.push_back(number(item, where));
    return out;
}

Vec2 point(const Json& v, const std::string& where) {
    const std::vector<float> n = numbers(v, where, 2, 2);
    return {n[0], n[1]};
}

// Points given flat: [x0, y0, x1, y1, ...].
std::vector<Vec2> points(const Json& v, const std::string& where, size_t minPoints) {
    if (!v.is_array() || v.size() % 2 != 0 || v.size() < minPoints * 2)
        fail(where, "expected at least " + std::to_string(minPoints) + " points as a flat list of x, y numbers");
    std::vector<Vec2> out;
    for (size_t i = 0; i < v.size(); i += 2) out.push_back({number(v[i], where), number(v[i + 1], where)});
    return out;
}

// Catmull-Rom curve through the points, as a dense chain.
std::vector<Vec2> smoothCurve(const std::vector<Vec2>& p, bool closed) {
    const size_t n = p.size();
    // Neighbours past the ends wrap round on a closed curve and repeat the end point on an open
    // one. With four points, at(-1) is p[3] when closed and p[0] when open.
    auto at = [&](long i) {
        if (closed) return p[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
        return p[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    std::vector<Vec2> out;
    // A closed curve has one more segment, joining the last point to the first.
    const long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    constexpr int kSteps = 10;
    for (long i = 0; i < segments; ++i) {
        const Vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // t stops at 0.9 because the next segment starts on this one's end point, so no point is
        // doubled. Five points give 50 curve points when closed, and 41 when open with the last
        // one added after the loop.
        for (int s = 0; s < kSteps; ++s) {
            const float t = static_cast<float>(s) / kSteps, t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                          0.5f);
        }
    }
    if (!closed) out.push_back(p.back());
    return out;
}

}  // namespace

void ShapeReader::readSprite(const Json& recipe, const Affine& placement, const std::string& where,
                             std::vector<DrawOp>& out) {
    // The frame begins with no renames, clips or outline from outside. Ops are appended to out
    // without clearing it, so those already there count towards kMaxOps.
    Frame frame;
    frame.placement = placement;
    readSpriteInto(recipe, frame, where, out);
}

void ShapeReader::readList(const Json& nodes, const Frame& frame, const std::string& where, std::vector<DrawOp>& out) {
    if (!nodes.is_array()) fail(where, "expected a list of shapes");
    for (size_t i = 0; i < nodes.size(); ++i) readNode(nodes[i], frame, where + "[" + std::to_string(i) + "]", out);
}

void ShapeReader::readSpriteInto(const Json& recipe, const Frame& outer, const std::string& where,
                                 std::vector<DrawOp>& out) {
    if (outer.depth > kMaxDepth) fail(where, "sprites nest too deeply (does one use itself?)");
    Frame frame = outer;
    frame.depth++;
    // A sprite's renames sit inside those of whatever places it (a derived sprite places its base).
    if (recipe.contains("colors")) {
        if (!recipe["colors"].is_object()) fail(where, "colors must map names to colours");
        // Pushed before anything is read, so the map applies to under, base and shapes alike.
        frame.renames.push_back(&recipe["colors"]);
    }
    // The order of these three steps is the order of the ops: under first, then everything from
    // the base, then the sprite's own shapes.
    if (recipe.contains("under")) readList(recipe["under"], frame, where + ": under", out);
    if (recipe.contains("base")) {
        if (!recipe["base"].is_string()) fail(where, "base must be a sprite name");
        const std::string base = recipe["base"].get<std::string>();
        // The base gets this sprite's frame, so it shares the placement and sees the renames
        // pushed above. Its own colors map is added behind them and loses to them in resolveColor.
        readSpriteInto(library_.sprite(base, where), frame, where + ": base \"" + base + "\"", out);
    }
    if (recipe.contains("shapes")) readList(recipe["shapes"], frame, where + ": shapes", out);
}

void ShapeReader::readNode(const Json& node, const Frame& frame, const std::string& where, std::vector<DrawOp>& out) {
    if (!node.is_object()) fail(where, "expected a shape object");
    if (frame.depth > kMaxDepth) fail(where, "parts nest too deeply (does a part use itself?)");

    // Repeats and scatters hold their copies in "group", so they are told apart first.
    if (node.contains("repeat")) {
        RecipeValues::checkKeys(node, withPlacement({"repeat", "step", "rotateStep", "group"}), where);
        // The cast drops a fraction, so 2.7 makes two copies.
        const int count = static_cast<int>(RecipeValues::numberIn(node["repeat"], where + ": repeat", 1, 500));
        const Vec2 step = node.contains("step") ? point(node["step"], where + ": step") : Vec2{};
        const float rotateStep = node.contains("rotateStep") ? number(node["rotateStep"], where + ": rotateStep") : 0;
        const Frame base = childFrame(node, frame, where);
        for (int i = 0; i < count; ++i) {
            Frame copy = base;
            // Offsets grow from the node's own placement, with copy 0 unmoved. With step (10, 0)
            // and rotateStep 15, copy 3 is shifted by (30, 0) and turned by 45 degrees about its
            // shifted origin.
            copy.placement = base.placement * Affine::translate(step * static_cast<float>(i)) *
                             Affine::rotateDegrees(rotateStep * static_cast<float>(i));
            readList(node.value("group", Json::array()), copy, where + ": copy " + std::to_string(i), out);
        }
    } else if (node.contains("scatter")) {
        RecipeValues::checkKeys(node, withPlacement({"scatter", "seed", "area", "scaleRange", "rotateRange", "pick", "group"}), where);
        const int count = static_cast<int>(RecipeValues::numberIn(node["scatter"], where + ": scatter", 1, 2000));
        // area is two corners, [x0, y0, x1, y1], unlike rect, which takes a position and a size.
        const std::vector<float> area = numbers(node.value("area", Json()), where + ": area", 4, 4);
        const std::vector<float> scales = node.contains("scaleRange") ? numbers(node["scaleRange"], where + ": scaleRange", 2, 2)
                                                                      : std::vector<float>{1, 1};
        const std::vector<float> turns = node.contains("rotateRange") ? numbers(node["rotateRange"], where + ": rotateRange", 2, 2)
                                                                      : std::vector<float>{0, 0};
        const Json pick = node.value("pick", Json::object());
        if (!pick.is_object()) fail(where, "pick must map colour names to lists of colours");
        const double seed = node.contains("seed") ? RecipeValues::numberIn(node["seed"], where + ": seed", 0, 1e9) : 1.0;
        // The generator is built anew from the seed each time the node is read. A group with an
        // outline reads its children twice, and this is what puts the copies in the same places in
        // both passes.
        DeterministicRandom random(static_cast<std::uint64_t>(seed));
        const Frame base = childFrame(node, frame, where);
        for (int i = 0; i < count; ++i) {
            Frame copy = base;
            // The order of draws is part of the result: x, y, turn, scale, then one per pick key
            // in sorted key order. Reordering them, or adding a pick key, shifts the sequence for
            // the copies that follow. The braces guarantee that x is drawn before y.
            const Vec2 at{random.range(area[0], area[2]), random.range(area[1], area[3])};
            const float turn = random.range(turns[0], turns[1]);
            const float scale = random.range(scales[0], scales[1]);
            copy.placement = base.placement * Affine::translate(at) * Affine::rotateDegrees(turn) * Affine::scale(scale);
            Json chosen = Json::object();
            for (auto it = pick.begin(); it != pick.end(); ++it) {
                // Rejecting an empty list here also keeps the modulo below from dividing by zero.
                if (!it.value().is_array() || it.value().empty()) fail(where, "pick \"" + it.key() + "\" needs a list of colours");
                chosen[it.key()] = it.value()[random.next() % it.value().size()];
            }
            // The frame keeps only a pointer, so the chosen colours need an owner that outlasts
            // this copy. Nested scatters push more entries while the pointer is in use, so
            // scratch_ must not move its elements as it grows.
            scratch_.push_back(std::move(chosen));
            copy.renames.push_back(&scratch_.back());
            readList(node.value("group", Json::array()), copy, where + ": copy " + std::to_string(i), out);
        }
    } else if (node.contains("group")) {
        RecipeValues::checkKeys(node, withPlacement({"group", "outline"}), where);
        readGroupLike(node, node["group"], frame, where, out);
    } else if (node.contains("part")) {
        RecipeValues::checkKeys(node, withPlacement({"part", "outline"}), where);
        if (!node["part"].is_string()) fail(where, "part must be a name");
        const std::string name = node["part"].get<std::string>();
        const auto found = library_.parts->find(name);
        if (found == library_.parts->end()) fail(where, "unknown part \"" + name + "\"");
        // The part's nodes are read as if they were this node's group, so placement, colors and
        // outline work the same for both.
        readGroupLike(node, found->second, frame, where + ": part \"" + name + "\"", out);
    } else if (node.contains("sprite")) {
        RecipeValues::checkKeys(node, withPlacement({"sprite"}), where);
        if (!node["sprite"].is_string()) fail(where, "sprite must be a name");
        const std::string name = node["sprite"].get<std::string>();
        const Json& recipe = library_.sprite(name, where);
        // Walk the bases for the size and pivot: the other sprite's pivot lands on this node's origin.
        const Json* geometry = &recipe;
        // Stops at the first sprite along the base chain that has a size, or at the last one.
        // Pivot is read from that same sprite, so the two belong together.
        while (!geometry->contains("size") && geometry->contains("base"))
            geometry = &library_.sprite((*geometry)["base"].get<std::string>(), where);
        const Vec2 size = point(geometry->value("size", Json::array({0, 0})), where + ": size");
        const Vec2 pivot = geometry->contains("pivot") ? point((*geometry)["pivot"], where + ": pivot") : Vec2{0.5f, 0.5f};
        // The copied frame keeps a pending group outline, so sprites inside an outlined group are
        // outlined along with its other children.
        Frame inner = childFrame(node, frame, where);
        // The pivot is a share of the size: for a 40 by 60 sprite with pivot (0.5, 1) the shift is
        // (-20, -60), which puts the middle of its bottom edge on the origin.
        inner.placement = inner.placement * Affine::translate({-pivot.x * size.x, -pivot.y * size.y});
        readSpriteInto(recipe, inner, where + ": sprite \"" + name + "\"", out);
    } else {
        // Nodes without a placing key end here, so a misspelt "group" is reported by the key check
        // in readPrimitive.
        readPrimitive(node, frame, where, out);
    }
}

// Reads the children twice when there is an outline: first as silhouettes in the outline paint,
// then normally. All silhouettes come before all normal ops, so the line runs round the group as a
// whole and not between its children.
void ShapeReader::readGroupLike(const Json& node, const Json& children, const Frame& frame, const std::string& where,
                                std::vector<DrawOp>& out) {
    const Frame inner = childFrame(node, frame, where);
    // During an enclosing group's outline pass this group adds no pass of its own; its outline is
    // made when the enclosing group reads its children normally.
    if (node.contains("outline") && !frame.outlineOnly) {
        // The colour is resolved with the outer frame, so the node's own colors map does not
        // rename it.
        const Outline outline = readOutline(node["outline"], frame, where + ": outline");
        Frame outlinePass = inner;
        // Points at a local, which is enough because readList finishes within this block and the
        // ops take the paint by value.
        outlinePass.outlineOnly = &outline;
        readList(children, outlinePass, where, out);
    }
    readList(children, inner, where, out);
}

// Copies the frame and applies the node's placement keys. A point inside is flipped first, then
// scaled, turned and moved, whatever order the keys are written in. With at (10, 0), rotate 180
// and scale 2, the point (1, 0) goes to (2, 0), (-2, 0) and then (8, 0).
ShapeReader::Frame ShapeReader::childFrame(const Json& node, const Frame& frame, const std::string& where) const {
    Frame inner = frame;
    inner.depth++;
    Affine local;
    if (node.contains("at")) local = Affine::translate(point(node["at"], where + ": at"));
    if (node.contains("rotate")) local = local * Affine::rotateDegrees(number(node["rotate"], where + ": rotate"));
    if (node.contains("scale")) {
        const float s = number(node["scale"], where + ": scale");
        if (s <= 0) fail(where, "scale must be positive");
        local = local * Affine::scale(s);
    }
    if (node.value("flip", false)) local = local * Affine::mirrorX();
    inner.placement = frame.placement * local;
    if (node.contains("colors")) {
        if (!node["colors"].is_object()) fail(where, "colors must map names to colours");
        // Added at the back, behind the maps of outer nodes; resolveColor searches from the front
        // and relies on this order.
        inner.renames.push_back(&node["colors"]);
    }
    // Opacities multiply down the tree: 0.5 inside 0.5 gives 0.25.
    if (node.contains("opacity")) inner.opacity *= number(node["opacity"], where + ": opacity");
    if (node.contains("clip")) {
        float grow = 0;
        const Shape mask = readShape(node["clip"], where + ": clip", grow);
        // The mask is paired with the inner placement, so this has to follow the line that sets
        // it, and the clip moves and turns with the node. Masks from outer nodes stay in the list.
        inner.clips.push_back({mask, inner.placement});
    }
    return inner;
}

void ShapeReader::readPrimitive(const Json& node, const Frame& frame, const std::string& where, std::vector<DrawOp>& out) {
    std::vector<std::string> allowed = kShapeKinds;
    allowed.insert(allowed.end(), {"fill", "stroke", "width", "outline", "opacity", "rotate", "clip", "round", "taper", "radius", "wobble", "closed"});
    RecipeValues::checkKeys(node, allowed, where);
    float round = 0;
    const Shape shape = readShape(node, where, round);
    Affine placement = frame.placement;
    // A primitive turns about its shape's centre, whereas childFrame turns a placing node about
    // its own origin.
    if (node.contains("rotate")) placement = placement * Affine::rotateAbout(shape.centre(), number(node["rotate"], where + ": rotate"));
    std::vector<Mask> clips = frame.clips;
    if (node.contains("clip")) {
        float ignored = 0;
        // Uses the frame's placement and not the rotated one, so the clip stays put while the
        // shape turns under it.
        clips.push_back({readShape(node["clip"], where + ": clip", ignored), frame.placement});
    }
    const float opacity = frame.opacity * (node.contains("opacity") ? number(node["opacity"], where + ": opacity") : 1.0f);
    const bool hasFill = node.contains("fill");
    const bool hasStroke = node.contains("stroke");
    if (!hasFill && !hasStroke) fail(where, "nothing to draw: give fill or stroke");
    // The same key sets the thickness of line, arc and spline in readShape; here it is the stroke
    // width.
    const float width = node.contains("width") ? number(node["width"], where + ": width") : 2.0f;
    const float ownOutline = node.contains("outline") ? readOutline(node["outline"], frame, where + ": outline").width : 0.0f;

    auto emit = [&](Paint paint, float strokeWidth, float grow) {
        // Checked before each append, so out never grows past kMaxOps through this function,
        // however the nodes are nested.
        if (out.size() >= kMaxOps) fail(where, "more than " + std::to_string(kMaxOps) + " shapes in one sprite");
        out.push_back({shape, placement, paint.fadedBy(opacity), strokeWidth, grow, clips});
    };
    // In a group's outline pass only the silhouette is emitted, widened by the shape's own outline
    // so that the group's line lies outside it. A fill grows by the extra once; a stroke gains it
    // on both sides, so width 3 with outlines of 1 and 2 becomes 3 + 2 * 3 = 9.
    if (frame.outlineOnly) {
        const float extra = ownOutline + frame.outlineOnly->width;
        if (hasFill) emit(frame.outlineOnly->paint, 0, round + extra);
        else emit(frame.outlineOnly->paint, width + 2 * extra, 0);
        return;
    }
    // The outline goes into out ahead of the fill and stroke it surrounds.
    if (node.contains("outline")) {
        const Outline outline = readOutline(node["outline"], frame, where + ": outline");
        if (hasFill) emit(outline.paint, 0, round + outline.width);
        else emit(outline.paint, width + 2 * outline.width, 0);
    }
    // round grows only the fill; the stroke follows the shape's unrounded edge.
    if (hasFill) emit(readPaint(node["fill"], frame, where + ": fill"), 0, round);
    if (hasStroke) emit(readPaint(node["stroke"], frame, where + ": stroke"), width, 0);
}

// Returns the shape and hands back round through grow, which is set to 0 when the key is absent.
// Callers reading a clip discard it, so round has no effect on masks.
Shape ShapeReader::readShape(const Json& node, const std::string& where, float& grow) const {
    if (!node.is_object()) fail(where, "expected a shape object");
    grow = node.contains("round") ? number(node["round"], where + ": round") : 0.0f;
    const std::string* kind = nullptr;
    // Looks through all the kinds even after a match, so a node with both circle and rect is an
    // error and does not depend on the order of the list.
    for (const std::string& k : kShapeKinds) {
        if (!node.contains(k)) continue;
        if (kind) fail(where, "one shape per node: found both \"" + *kind + "\" and \"" + k + "\"");
        kind = &k;
    }
    if (!kind) fail(where, "no shape: expected one of circle, ellipse, egg, rect, poly, line, arc, star, blob, spline, hills, group, part, sprite, repeat, scatter");
    const std::string& k = *kind;
    const Json& v = node[k];
    const std::string at = where + ": " + k;
    const float width = node.contains("width") ? number(node["width"], where + ": width") : 2.0f;
    if (k == "circle") {
        const auto n = numbers(v, at, 3, 3);
        return Shape::circle({n[0], n[1]}, n[2]);
    }
    if (k == "ellipse") {
        const auto n = numbers(v, at, 4, 4);
        return Shape::ellipse({n[0], n[1]}, n[2], n[3]);
    }
    if (k == "egg") {
        const auto n = numbers(v, at, 4, 4);
        return Shape::egg({n[0], n[1]}, n[2], n[3], node.contains("taper") ? number(node["taper"], where + ": taper") : 0.16f);
    }
    if (k == "rect") {
        const auto n = numbers(v, at, 4, 4);
        return Shape::box({n[0], n[1]}, {n[2], n[3]}, node.contains("radius") ? number(node["radius"], where + ": radius") : 0.0f);
    }
    if (k == "poly") return Shape::polygon(points(v, at, 3));
    if (k == "line") return Shape::polyline(points(v, at, 2), width);
    if (k == "spline") {
        const bool closed = node.value("closed", false);
        // A closed spline becomes a filled polygon and needs three points; an open one becomes a
        // chain of the given width and needs two.
        const std::vector<Vec2> curve = smoothCurve(points(v, at, closed ? 3 : 2), closed);
        return closed ? Shape::polygon(curve) : Shape::polyline(curve, width);
    }
    if (k == "arc") {
        // Angles in degrees, 0 pointing right and growing clockwise on screen.
        const auto n = numbers(v, at, 5, 5);
        // About one segment per 6 degrees, but at least 4: a sweep of 90 gives 15 segments and 16
        // points, a sweep of 10 gives 4. An end angle below the start sweeps the other way.
        const int steps = std::max(4, static_cast<int>(std::fabs(n[4] - n[3]) / 6.0f));
        std::vector<Vec2> chain;
        for (int i = 0; i <= steps; ++i) {
            const float a = (n[3] + (n[4] - n[3]) * static_cast<float>(i) / steps) * kPi / 180.0f;
            chain.push_back({n[0] + n[2] * std::cos(a), n[1] + n[2] * std::sin(a)});
        }
        return Shape::polyline(std::move(chain), width);
    }
    if (k == "star") {
        // [cx, cy, outer radius, inner radius, points]; the first point faces up.
        const auto n = numbers(v, at, 5, 5);
        // Read again from v[4] for its range check, which also keeps the division by tips below
        // from being by zero.
        const int tips = static_cast<int>(RecipeValues::numberIn(v[4], at + ": points", 2, 64));
        std::vector<Vec2> corners;
        for (int i = 0; i < tips * 2; ++i) {
            // Corners alternate between the outer and inner radius, half a tip apart: five tips
            // give ten corners, 36 degrees from one to the next.
            const float a = -kPi / 2 + kPi * static_cast<float>(i) / tips;
            const float r = i % 2 == 0 ? n[2] : n[3];
            corners.push_back({n[0] + r * std::cos(a), n[1] + r * std::sin(a)});
        }
        return Shape::polygon(std::move(corners));
    }
    if (k == "blob") {
        // [cx, cy, radius] with wobble [[amplitude as a share of the radius, lobes, phase degrees], ...].
        const auto n = numbers(v, at, 3, 3);
        const Json wobble = node.value("wobble", Json::array());
        std::vector<std::vector<float>> waves;
        for (const Json& w : wobble) waves.push_back(numbers(w, where + ": wobble", 3, 3));
        std::vector<Vec2> rim;
        constexpr int kRim = 72;
        for (int i = 0; i < kRim; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kRim;
            float r = 1;
            // r is a factor on the radius: with radius 50, a wave of amplitude 0.1 moves the rim
            // between 45 and 55. Waves add up, and a whole number of lobes makes the rim meet
            // itself after a full turn.
            for (const auto& w : waves) r += w[0] * std::sin(w[1] * a + w[2] * kPi / 180.0f);
            rim.push_back({n[0] + n[2] * r * std::cos(a), n[1] + n[2] * r * std::sin(a)});
        }
        return Shape::polygon(std::move(rim));
    }
    // hills: {"base": y, "waves": [[amplitude, cycles, phase degrees], ...], "period": width}
    if (!v.is_object()) fail(at, "expected {\"base\": y, \"waves\": [[amplitude, cycles, phase], ...]}");
    RecipeValues::checkKeys(v, {"base", "waves", "period"}, at);
    std::vector<Shape::Wave> waves;
    for (const Json& w : v.value("waves", Json::array())) {
        const auto n = numbers(w, at + ": waves", 3, 3);
        if (n[1] != std::floor(n[1])) fail(at, "wave cycles must be whole numbers so the hills tile");
        waves.push_back({n[0], n[1], n[2] * kPi / 180.0f});
    }
    // Without a period the hills repeat once per canvas width.
    const float period = v.contains("period") ? number(v["period"], at + ": period") : canvasWidth_;
    return Shape::hills(number(v.value("base", Json()), at + ": base"), std::move(waves), period);
}

Paint ShapeReader::readPaint(const Json& value, const Frame& frame, const std::string& where) const {
    if (value.is_string()) return Paint::solid(resolveColor(value.get<std::string>(), frame, where));
    if (!value.is_object()) fail(where, "expected a colour or a gradient");
    auto stops = [&](const Json& list) {
        if (!list.is_array() || list.size() < 2) fail(where, "a gradient needs at least two colours");
        std::vector<Paint::Stop> out;
        // A plain colour gets its place from its index, so three of them sit at 0, 0.5 and 1.
        // Explicit positions do not shift the others: ["a", [0.3, "b"], "c"] gives 0, 0.3 and 1.
        // The check for two colours keeps list.size() - 1 above zero.
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& s = list[i];
            if (s.is_array() && s.size() == 2 && s[1].is_string())
                out.push_back({number(s[0], where), resolveColor(s[1].get<std::string>(), frame, where)});
            else if (s.is_string())
                out.push_back({static_cast<float>(i) / static_cast<float>(list.size() - 1), resolveColor(s.get<std::string>(), frame, where)});
            else
                fail(where, "a gradient stop is a colour or [position, colour]");
        }
        return out;
    };
    if (value.contains("linear")) {
        // As radial is not among the allowed keys, a value with both kinds is refused here instead
        // of quietly becoming linear.
        RecipeValues::checkKeys(value, {"linear", "from", "to"}, where);
        return Paint::linear(point(value.value("from", Json()), where + ": from"), point(value.value("to", Json()), where + ": to"),
                             stops(value["linear"]));
    }
    if (value.contains("radial")) {
        RecipeValues::checkKeys(value, {"radial", "center", "radius"}, where);
        return Paint::radial(point(value.value("center", Json()), where + ": center"),
                             number(value.value("radius", Json()), where + ": radius"), stops(value["radial"]));
    }
    fail(where, "a gradient is {\"linear\": [...], \"from\", \"to\"} or {\"radial\": [...], \"center\", \"radius\"}");
}

ShapeReader::Outline ShapeReader::readOutline(const Json& value, const Frame& frame, const std::string& where) const {
    if (!value.is_array() || value.size() != 2 || !value[0].is_string())
        fail(where, "an outline is [colour, width]");
    return {Paint::solid(resolveColor(value[0].get<std::string>(), frame, where)).fadedBy(frame.opacity), number(value[1], where)};
}

// "name" or "name@alpha" or "#rrggbb[aa]". The outermost rename of a name wins, so a derived
// sprite overrides its base and a sprite overrides the parts it places; the result is renamed
// again until no map has it.
Color ShapeReader::resolveColor(const std::string& text, const Frame& frame, const std::string& where) const {
    std::string name = text;
    float alpha = 1;
    auto splitAlpha = [&](std::string& n) {
        const size_t at = n.find('@');
        if (at == std::string::npos) return;
        try {
            alpha *= std::stof(n.substr(at + 1));
        } catch (const std::exception&) {
            fail(where, "bad opacity in colour \"" + n + "\"");
        }
        // The suffix is cut off so that the map and palette lookups see the bare name.
        n = n.substr(0, at);
    };
    splitAlpha(name);
    constexpr int kMaxRenames = 16;
    for (int step = 0;; ++step) {
        // Each step searches again from the outermost map. If an outer map sends body to red and
        // an inner one sends body to skin, body becomes red and the inner entry is not used.
        const auto map = std::find_if(frame.renames.begin(), frame.renames.end(), [&](const Json* m) { return m->contains(name); });
        if (map == frame.renames.end()) break;
        // Sixteen renames are allowed and a seventeenth fails, which ends cycles such as a to b
        // and b to a.
        if (step == kMaxRenames) fail(where, "colour renames of \"" + text + "\" go round in a loop");
        const Json& to = (**map)[name];
        if (!to.is_string()) fail(where, "colour rename of \"" + name + "\" must be a colour name");
        const std::string before = name;
        name = to.get<std::string>();
        splitAlpha(name);
        if (name == before) break;  // a rename that only changes the opacity
    }
    // Tried only after the renames, so a hex colour can itself be the result of one.
    if (const auto hex = Color::parseHex(name)) return hex->withAlpha(alpha);
    const auto found = library_.palette->find(name);
    if (found == library_.palette->end()) fail(where, "unknown colour \"" + name + "\"");
    return found->second.withAlpha(alpha);
}

}  // namespace assetgen
