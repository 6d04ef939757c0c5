/*
 * Turns a world into one frame by mapping world positions through the camera to the reference
 * screen and from there through letterbox_ to window pixels. render sets up letterbox_ and clip_,
 * which all later drawing shares; drawCamera swaps both for a while when the world goes into an
 * off-screen picture. Sprites, particles and debug shapes end in quad or polygon, where quad tries
 * a plain texture copy before it builds triangles. The interface is drawn afterwards, straight
 * from its layout and untouched by the camera.
 */
#include "platform/sdl/SdlRenderer.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/engine/Camera.hpp"
#include "platform/engine/ParticleEffect.hpp"
#include "platform/engine/PlaneClip.hpp"
#include "platform/engine/PostProcessVolume.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/ReferenceScreen.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/engine/ui/UiDrawOrder.hpp"
#include "platform/sdl/SdlScreenCapture.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/sdl/SpriteTextures.hpp"
#include "platform/sdl/TextRenderer.hpp"

namespace engine {
namespace {

constexpr float kOutlinePixels = 8;  // reference-screen pixels the outline stands out around a shape

// Rounds to the nearest step, so 0.5 becomes 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); }
SDL_Color sdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Texture coordinates of a whole picture for the corners bottom-left, bottom-right, top-right,
// top-left, mirrored as asked.
std::array<Vec2, 4> pictureUv(bool flipX, bool flipY) {
    // Texture v grows downwards, so the bottom corners take v = 1 unless the picture is flipped.
    const float l = flipX ? 1.0f : 0.0f, r = 1 - l;
    const float b = flipY ? 0.0f : 1.0f, t = 1 - b;
    return {Vec2{l, b}, Vec2{r, b}, Vec2{r, t}, Vec2{l, t}};
}

void tintTexture(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(texture, channel(c.a));
}

// A picture stretched over a box with its nine-slice borders kept at their size (shrunk evenly
// when the box is too small for them).
void drawSliced(SDL_Renderer* r, SDL_Texture* texture, int tw, int th, const std::array<int, 4>& border,
                const Letterbox::WindowRect& box, float pixelScale) {
    const float srcL = border[0], srcT = border[1], srcR = border[2], srcB = border[3];
    float dstL = srcL * pixelScale, dstT = srcT * pixelScale, dstR = srcR * pixelScale, dstB = srcB * pixelScale;
    // Each axis shrinks by its own factor. Borders of 40 and 40 pixels in a box 60 wide give 60 /
    // 80 = 0.75, so each becomes 30 and no middle column is left. The test for more than 0 keeps
    // the division away from an empty pair of borders.
    const float fitX = dstL + dstR > box.w && dstL + dstR > 0 ? box.w / (dstL + dstR) : 1;
    const float fitY = dstT + dstB > box.h && dstT + dstB > 0 ? box.h / (dstT + dstB) : 1;
    dstL *= fitX, dstR *= fitX, dstT *= fitY, dstB *= fitY;
    const float sx[4] = {0, srcL, tw - srcR, static_cast<float>(tw)};
    const float sy[4] = {0, srcT, th - srcB, static_cast<float>(th)};
    // On whole pixels: the renderer takes each piece's position and size apart, and pieces that
    // meet between pixels left a column or row of what lies behind between them.
    const float dx[4] = {std::round(box.x), std::round(box.x + dstL), std::round(box.x + box.w - dstR),
                         std::round(box.x + box.w)};
    const float dy[4] = {std::round(box.y), std::round(box.y + dstT), std::round(box.y + box.h - dstB),
                         std::round(box.y + box.h)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A border of 0 or a middle squeezed away leaves an empty row or column, which has
            // nothing to copy.
            if (sx[i + 1] <= sx[i] || sy[j + 1] <= sy[j] || dx[i + 1] <= dx[i] || dy[j + 1] <= dy[j]) continue;
            const SDL_Rect src{static_cast<int>(sx[i]), static_cast<int>(sy[j]), static_cast<int>(sx[i + 1] - sx[i]),
                               static_cast<int>(sy[j + 1] - sy[j])};
            const SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            SDL_RenderCopyF(r, texture, &src, &dst);
        }
}

// Edges along the window's axes, as every unturned sprite and particle has.
bool upright(const std::array<Vec2, 4>& c) {
    // The comparison is exact: a sprite turned by the smallest amount fails it and is drawn as
    // triangles.
    return c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x;
}

}  // namespace

// The window, pictures and texts are held by reference and must outlive the renderer. capture may
// be null, and then no captures are taken.
SdlRenderer::SdlRenderer(SdlWindow& window, SpriteTextures& sprites, TextRenderer& texts, SdlScreenCapture* capture)
    : window_(window), sprites_(sprites), texts_(texts), capture_(capture), passes_(window.renderer()) {}

void SdlRenderer::render(World& world) {
    sprites_.beginFrame();
    SDL_Renderer* r = window_.renderer();
    letterbox_ = window_.drawLetterbox();
    // The world's screen size is brought up to date before anything is placed by it in this frame.
    SDL_GetRendererOutputSize(r, &world.screen().width, &world.screen().height);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    // Clearing ignores the clip rectangle, so the bars around the reference screen turn black as
    // well. Without a main camera this black is also what lies behind the interface.
    SDL_RenderClear(r);

    const Letterbox::WindowRect screen = letterbox_.toWindow(ReferenceScreen::rect());
    const SDL_Rect clip{static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)),
                        static_cast<int>(std::lround(screen.w)), static_cast<int>(std::lround(screen.h))};
    SDL_RenderSetClipRect(r, &clip);
    // clip_ repeats the rounded rectangle, not the exact one, so that the culling in quad and
    // copyUpright agrees with what SDL really clips.
    clip_ = {static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w), static_cast<float>(clip.h)};
    if (const Camera* camera = Camera::findMain(world)) drawCamera(world, *camera, screen);
    drawInterface(world);
    SDL_RenderSetClipRect(r, nullptr);

    // The capture reads the finished frame back, so it has to come before SDL_RenderPresent, after
    // which the contents of the back buffer are no longer defined.
    if (capture_ && capture_->pending()) capture_->finishFrame(r, letterbox_);
    texts_.endFrame();
    SDL_RenderPresent(r);
}

void SdlRenderer::drawCamera(const World& world, const Camera& camera, const Letterbox::WindowRect& screen) {
    const PostProcessVolume* volume = camera.gameObject().get<PostProcessVolume>();
    // A disabled volume counts as none for everything below.
    if (volume && !volume->enabled()) volume = nullptr;
    Letterbox inPicture;
    if (passes_.wanted(camera, volume) && passes_.begin(camera, screen, inPicture)) {
        // The world goes into the camera's picture, which is the size of the screen and clipped to itself.
        const Letterbox onWindow = letterbox_;
        const SDL_FRect windowClip = clip_;
        letterbox_ = inPicture;
        clip_ = {0, 0, std::round(screen.w), std::round(screen.h)};
        drawWorld(world, camera);
        letterbox_ = onWindow;
        clip_ = windowClip;
        passes_.finish(camera, volume, screen, world.time().unscaledTime());
        return;
    }
    SDL_Renderer* r = window_.renderer();
    const SDL_Color bg = sdlColor(camera.backgroundColor);
    // The background is painted opaque whatever its own alpha says. This path also serves when the
    // passes are wanted but cannot begin, so the world still appears, without them.
    SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRectF(r, &clip_);
    drawWorld(world, camera);
}

Vec2 SdlRenderer::onWindow(const Camera& camera, const SpriteRenderer& sprite, Vec2 corner) const {
    // The corners are flat, so the sprite's own z supplies the depth for all of them.
    return letterbox_.toWindow(camera.worldToScreen({corner.x, corner.y, sprite.transform().position().z}));
}

void SdlRenderer::drawWorld(const World& world, const Camera& camera) {
    // Sprites and particle effects share one back-to-front order; on a tie the sprite goes first.
    const auto sprites = SpriteRenderer::drawOrder(world);
    const auto effects = ParticleEffect::drawOrder(world);
    auto key = [](int layer, int order) { return std::make_pair(layer, order); };
    if (camera.debugView != Camera::DebugView::None) return drawDebugView(sprites, camera);
    // Merges two lists that each arrive in sorted order, comparing the layer first and then the
    // order. With sprites at orders 1 and 3 and effects at 1 and 2 in one layer, the result is
    // sprite 1, effect 1, effect 2, sprite 3. The strict comparison is what puts the sprite first
    // on a tie.
    std::size_t e = 0;
    for (const SpriteRenderer* s : sprites) {
        for (; e < effects.size() && key(effects[e]->sortingLayer, effects[e]->sortingOrder) < key(s->sortingLayer, s->sortingOrder); ++e)
            drawParticles(*effects[e], camera);
        drawSprite(*s, camera);
    }
    // Effects sorted at or above the last sprite are still waiting here, as are all of them when
    // there are no sprites.
    for (; e < effects.size(); ++e) drawParticles(*effects[e], camera);
}

void SdlRenderer::drawDebugView(const std::vector<const SpriteRenderer*>& sprites, const Camera& camera) {
    constexpr float kOverdrawAlpha = 0.12f;  // about eight overlaps reach full brightness
    const Color c = camera.debugColor;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        std::array<Vec2, 4> corners;
        const auto world = sprites[i]->worldCorners();
        for (std::size_t k = 0; k < 4; ++k) corners[k] = onWindow(camera, *sprites[i], world[k]);
        // Shade follows the place in the draw order, not the distance: four sprites get 0.25, 0.5,
        // 0.75 and 1, the front one brightest. Counting from 1 keeps the rearmost from being
        // black.
        const float shade = static_cast<float>(i + 1) / static_cast<float>(sprites.size());
        Color color{c.r, c.g, c.b, kOverdrawAlpha};
        if (camera.debugView == Camera::DebugView::Depth) {
            color = {c.r * shade, c.g * shade, c.b * shade, 1};
        } else if (camera.debugView == Camera::DebugView::Normals) {
            // Corners turning anticlockwise in the world face the camera; a mirrored sprite turns them round.
            const Vec2 across = world[1] - world[0], up = world[3] - world[0];
            // The sign of the cross product tells the turning direction: across (2, 0) with up (0,
            // 1) gives 2 and faces the camera, while across (-2, 0) gives -2 and does not.
            const bool facing = across.x * up.y - across.y * up.x >= 0;
            color = {0.5f, 0.5f, facing ? 1.0f : 0.0f, 1};
        }
        quad(nullptr, corners, pictureUv(false, false), color);
    }
}

void SdlRenderer::drawSprite(const SpriteRenderer& sprite, const Camera& camera) {
    const SpriteTextures::Entry* picture = sprites_.find(sprite.sprite.name);
    if (!picture) return;
    const auto world = sprite.worldCorners();
    const auto uv = pictureUv(sprite.flipX, sprite.flipY);
    std::array<Vec2, kMaxCorners> corners, coords;
    int count = 4;
    // The cut happens in world space, before the camera, and carries the texture coordinates along
    // so that the picture stays in place on what remains.
    if (const Vec4* plane = sprite.material.vector(Material::kPlane)) {
        const float z = sprite.transform().position().z;
        std::vector<PlaneClip::Vertex> shape;
        for (std::size_t k = 0; k < 4; ++k) shape.push_back({{world[k].x, world[k].y, z}, uv[k]});
        const auto kept = PlaneClip::keepBehind(shape, *plane);
        // One plane can add a corner to a quad, making five. A sprite cut away entirely leaves 0,
        // which polygon refuses to draw.
        count = static_cast<int>(std::min<std::size_t>(kept.size(), kMaxCorners));
        for (int k = 0; k < count; ++k) {
            corners[k] = onWindow(camera, sprite, kept[k].position.xy());
            coords[k] = kept[k].uv;
        }
    } else {
        for (std::size_t k = 0; k < 4; ++k) corners[k] = onWindow(camera, sprite, world[k]), coords[k] = uv[k];
    }
    // An uncut sprite goes as a quad, which the renderer draws fastest; a cut one as its polygon.
    auto draw = [&](SDL_Texture* texture, const std::array<Vec2, kMaxCorners>& at, Color color) {
        // A cut can also leave four corners. Its texture coordinates then no longer span the whole
        // picture, so copyUpright turns it down and quad draws it as triangles.
        if (count == 4) quad(texture, {at[0], at[1], at[2], at[3]}, {coords[0], coords[1], coords[2], coords[3]}, color);
        else polygon(texture, at.data(), coords.data(), count, color);
    };
    const Vec4* outline = sprite.material.vector(Material::kOutlineColor);
    // The silhouette is only asked for when the outline would be visible; if there is none, the
    // picture is still drawn below.
    if (SDL_Texture* shape = outline && outline->w > 0 ? sprites_.silhouette(sprite.sprite.name) : nullptr) {
        // The shape in the outline's colour, shifted all round, under the picture.
        const float width = kOutlinePixels * letterbox_.scale();
        for (int step = 0; step < 8; ++step) {
            // Eight shifts 45 degrees apart: at a letterbox scale of 1.5 the width is 12 window
            // pixels, so the first copy moves by (12, 0) and the second by about (8.5, 8.5).
            const float angle = static_cast<float>(step) * kDegToRad * 45;
            const Vec2 by{width * std::cos(angle), width * std::sin(angle)};
            std::array<Vec2, kMaxCorners> shifted;
            for (int k = 0; k < count; ++k) shifted[k] = corners[k] + by;
            draw(shape, shifted, {outline->x, outline->y, outline->z, outline->w});
        }
    }
    draw(picture->texture, corners, sprite.color);
}

void SdlRenderer::drawParticles(const ParticleEffect& effect, const Camera& camera) {
    const SpriteTextures::Entry* picture = sprites_.find(effect.sprite.name);
    // An effect whose picture is not found uses the dot, whereas a sprite without its picture is
    // left out.
    SDL_Texture* texture = picture ? picture->texture : sprites_.dot();
    // One scale serves the whole effect, taken at the effect's own depth. At 50 pixels per unit
    // and a letterbox scale of 1.5 it is 75, so a particle of size 2 has h = 75 and covers 150
    // pixels a side.
    const float toWindow = camera.pixelsPerUnit(effect.transform().position().z) * letterbox_.scale();
    const auto uv = pictureUv(false, false);
    for (const ParticleEffect::Particle& p : effect.particles()) {
        const Vec2 c = letterbox_.toWindow(camera.worldToScreen(effect.worldPosition(p)));
        const float h = effect.sizeOf(p) * toWindow / 2;
        if (h <= 0) continue;
        // Window y grows downwards, so the bottom corners are the ones at c.y + h.
        quad(texture, {Vec2{c.x - h, c.y + h}, Vec2{c.x + h, c.y + h}, Vec2{c.x + h, c.y - h}, Vec2{c.x - h, c.y - h}}, uv,
             effect.colorOf(p));
    }
}

void SdlRenderer::drawInterface(const World& world) {
    for (const Graphic* g : UiDrawOrder::collect(world)) {
        // Kinds of graphic other than images and texts are passed over.
        if (const auto* image = dynamic_cast<const Image*>(g)) drawImage(*image);
        else if (const auto* text = dynamic_cast<const Text*>(g)) texts_.draw(*text, letterbox_);
    }
}

void SdlRenderer::drawImage(const Image& image) {
    SDL_Renderer* r = window_.renderer();
    const RectTransform::Layout placed = RectTransform::layoutOf(image.gameObject());
    const Letterbox::WindowRect box = letterbox_.toWindow(placed.rect);
    const Color c = image.drawColor();
    if (c.a <= 0 || box.w == 0 || box.h == 0) return;
    // A box may have a negative width or height, which SDL would not draw. One at x = 100 with
    // width -40 becomes x = 60 with width 40; the picture in it is not mirrored.
    const SDL_FRect dst{std::min(box.x, box.x + box.w), std::min(box.y, box.y + box.h), std::abs(box.w), std::abs(box.h)};
    if (image.sprite.name.empty()) {
        const SDL_Color col = sdlColor(c);
        SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
        // The alpha takes effect through the blend mode that render set for the frame.
        SDL_RenderFillRectF(r, &dst);
        return;
    }
    const SpriteTextures::Entry* picture = sprites_.find(image.sprite.name);
    if (!picture) return;
    tintTexture(picture->texture, c);
    // Borders grow with the element's vertical scale and the letterbox, not with the size of its
    // box, so stretching the box leaves them as they are.
    if (picture->info && picture->info->slice)
        drawSliced(r, picture->texture, picture->width, picture->height, *picture->info->slice,
                   {dst.x, dst.y, dst.w, dst.h}, std::abs(placed.scale.y) * letterbox_.scale());
    else
        SDL_RenderCopyF(r, picture->texture, nullptr, &dst);
}

void SdlRenderer::quad(SDL_Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv,
                       Color color) {
    if (color.a <= 0) return;
    // A true result also covers a quad that lies off the screen, so there is nothing left to do in
    // either case.
    if (texture && upright(corners) && copyUpright(texture, corners, uv, color)) return;
    int tw = 0, th = 0;
    if (texture) {
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // The colour travels in the vertices here, so the tint that an earlier copy left on the
        // shared texture is set back to neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    mesh_.build({corners, uv, sdlColor(color), Vec2(static_cast<float>(tw), static_cast<float>(th))}, clip_,
                window_.softwareRenderer());
    // Nothing remains to be drawn when the mesh comes out empty.
    if (mesh_.indices().empty()) return;
    SDL_RenderGeometry(window_.renderer(), texture, mesh_.vertices().data(), static_cast<int>(mesh_.vertices().size()),
                       mesh_.indices().data(), static_cast<int>(mesh_.indices().size()));
}

// Expects a convex shape with its corners in order round the edge, and at most kMaxCorners of
// them, since the arrays below have that fixed size.
void SdlRenderer::polygon(SDL_Texture* texture, const Vec2* corners, const Vec2* uv, int count, Color color) {
    if (color.a <= 0 || count < 3) return;
    const SDL_Color col = sdlColor(color);
    SDL_Vertex v[kMaxCorners];
    int indices[(kMaxCorners - 2) * 3];
    for (int i = 0; i < count; ++i) v[i] = {{corners[i].x, corners[i].y}, col, {uv[i].x, uv[i].y}};
    // A fan from the first corner.
    for (int i = 1; i + 1 < count; ++i) indices[(i - 1) * 3] = 0, indices[(i - 1) * 3 + 1] = i, indices[(i - 1) * 3 + 2] = i + 1;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(window_.renderer(), texture, v, count, indices, (count - 2) * 3);
}

// A plain copy draws an upright picture, which every renderer does faster than two triangles
// (SDL's software renderer many times faster). Only whole pictures, mirrored or not, go this way,
// and only up to twice the screen a side: SDL's software renderer scales a picture that crosses
// the window's edge into a scratch picture of its whole size first.
bool SdlRenderer::copyUpright(SDL_Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv,
                              Color color) {
    const Vec2 du = uv[2] - uv[0];
    // Opposite corners of a whole picture differ by exactly 1 in both directions, mirrored or not;
    // a part of one differs by less.
    if (std::abs(du.x) != 1 || std::abs(du.y) != 1) return false;
    const SDL_FRect dst{std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
                        std::abs(corners[2].x - corners[0].x), std::abs(corners[2].y - corners[0].y)};
    // On a screen 1920 pixels wide, copies up to 3840 wide pass. Written as a negation, the test
    // also turns away sizes that are not numbers.
    if (!(dst.w <= 2 * clip_.w && dst.h <= 2 * clip_.h)) return false;
    if (dst.x > clip_.x + clip_.w || dst.y > clip_.y + clip_.h || dst.x + dst.w < clip_.x || dst.y + dst.h < clip_.y)
        return true;
    // The picture is mirrored when its coordinate runs against the corners. A flipped picture on
    // corners that are themselves swapped gives a positive product, so the two cancel out.
    const bool mirrorX = (corners[1].x - corners[0].x) * (uv[1].x - uv[0].x) < 0;
    const bool mirrorY = (corners[3].y - corners[0].y) * (uv[3].y - uv[0].y) < 0;
    tintTexture(texture, color);
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(window_.renderer(), texture, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

}  // namespace engine
