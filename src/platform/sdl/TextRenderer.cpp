/*
 * draw works out a pixel size, then goes through three caches: the font for that size, the wrapped
 * lines, and a texture for each piece of a line. Every use stamps the cache entry with frame_, and
 * endFrame advances that counter and drops entries whose stamp is too old. A failure is cached as
 * a null pointer, so it is skipped cheaply while the text keeps being drawn. The renderer must
 * outlive this object, which destroys its textures itself.
 */
#include "platform/sdl/TextRenderer.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"

namespace engine {
namespace {

// Frames a font or layout is kept after it was last used; a rendered string, half a second:
// a clock or a score gives a new one every frame, and each costs its pixels.
constexpr std::int64_t kKeepFrames = 180;
constexpr std::int64_t kKeepStringFrames = 30;
// Upper limit for a font's size, however large the window or the text's scale.
constexpr int kMaxPixels = 400;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); }

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    if (TTF_Init() != 0) {
        Log::error(std::string("[Text] the font library could not start: ") + TTF_GetError());
        // Leaves ttfReady_ false, so font gives nullptr from then on and the destructor does not
        // shut down a library that never started.
        return;
    }
    ttfReady_ = true;
    if (fontFile_.empty()) Log::error("[Text] no Japanese font found: texts will not show (install fonts-vlgothic)");
}

TextRenderer::~TextRenderer() {
    for (auto& [key, r] : strings_) SDL_DestroyTexture(r.texture);
    // Fonts have to be closed while the font library is still running.
    for (auto& [px, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttfReady_) TTF_Quit();
}

std::filesystem::path TextRenderer::findFont(const std::filesystem::path& configured) {
    static const char* const kUsual[] = {
        "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
        "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    };
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!configured.empty()) {
        if (std::filesystem::is_regular_file(configured, ec)) return configured;
        Log::warning("[Text] the configured font " + configured.string() + " does not exist, looking elsewhere");
    }
    for (const char* path : kUsual)
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return {};
}

TTF_Font* TextRenderer::font(int pixels) {
    if (!ttfReady_ || fontFile_.empty()) return nullptr;
    auto it = fonts_.find(pixels);
    if (it == fonts_.end()) {
        TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), pixels);
        if (!f && !fontFailed_) Log::error("[Text] " + fontFile_.string() + " cannot be opened: " + TTF_GetError());
        // The flag spans all sizes and is never reset, so a broken font file is logged once even
        // after its entries are dropped and opening is tried again.
        fontFailed_ = fontFailed_ || !f;
        it = fonts_.emplace(pixels, Font{f, 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.font;
}

const TextRenderer::Rendered* TextRenderer::rendered(TTF_Font* f, int pixels, const std::string& text) {
    auto key = std::make_pair(pixels, text);
    auto it = strings_.find(key);
    if (it == strings_.end()) {
        Rendered r;
        // Rendered in white and tinted when drawn, so the key needs no colour and the same string
        // in two colours shares one texture.
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            r.texture = SDL_CreateTextureFromSurface(renderer_, s);
            r.width = s->w;
            r.height = s->h;
            SDL_FreeSurface(s);
        }
        if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        it = strings_.emplace(std::move(key), r).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

const std::vector<TextLayout::Line>& TextRenderer::layout(const Text& text, TTF_Font* f, int pixels, float maxWidth) {
    const HorizontalAlignment align = horizontalOf(text.alignment);
    // Holds what the wrapping depends on, with the free text last so that a '|' in it cannot be
    // mistaken for a separator. The width is rounded: 300.2 and 300.4 share one layout.
    const std::string key = std::to_string(pixels) + '|' + std::to_string(std::lround(maxWidth)) + '|' +
                            std::to_string(static_cast<int>(align)) + '|' + (text.richText ? 'r' : 'p') + '|' +
                            text.text();
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        auto measure = [f](std::string_view s) {
            int w = 0, h = 0;
            // A string the library cannot measure counts as having no width.
            return TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
        };
        it = layouts_.emplace(key, Laid{TextLayout::wrap(text.lines(), align, maxWidth, measure), 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.lines;
}

void TextRenderer::draw(const Text& text, const Letterbox& letterbox) {
    const RectTransform::Layout placed = RectTransform::layoutOf(text.gameObject());
    // Font size 30 at scale 1 in a letterbox scaled by 1.5 is opened at 45 pixels. The absolute
    // value keeps a vertically flipped object's size positive.
    const int pixels = std::min(
        kMaxPixels, static_cast<int>(std::lround(text.fontSize * std::abs(placed.scale.y) * letterbox.scale())));
    if (pixels < 1 || text.text().empty()) return;
    TTF_Font* f = font(pixels);
    if (!f) return;
    const Letterbox::WindowRect box = letterbox.toWindow(placed.rect);
    // The box width is already in window pixels, the same unit in which the font measures, so no
    // scaling is needed later. The reference stays valid during the drawing because only endFrame
    // erases layouts.
    const auto& lines = layout(text, f, pixels, box.w);
    const float lineHeight = static_cast<float>(TTF_FontLineSkip(f));
    const float total = lineHeight * static_cast<float>(lines.size());
    float y = box.y;
    switch (verticalOf(text.alignment)) {
        case VerticalAlignment::Upper: break;
        // Two lines of 30 in a box 100 high start 20 below its top. Text taller than the box gives
        // a negative offset and runs over equally above and below.
        case VerticalAlignment::Middle: y += (box.h - total) / 2; break;
        case VerticalAlignment::Lower: y += box.h - total; break;
    }
    for (const TextLayout::Line& line : lines) {
        float x = box.x;
        if (line.align == HorizontalAlignment::Center) x += (box.w - line.width) / 2;
        if (line.align == HorizontalAlignment::Right) x += box.w - line.width;
        for (const TextLayout::Piece& piece : line.pieces) {
            const Rendered* r = rendered(f, pixels, piece.text);
            if (!r) continue;
            const Color c = text.drawColor(RichText::Run{{}, piece.color});
            // The tint stays on the shared texture, so colour and alpha are both set again before
            // every copy.
            SDL_SetTextureColorMod(r->texture, channel(c.r), channel(c.g), channel(c.b));
            SDL_SetTextureAlphaMod(r->texture, channel(c.a));
            const SDL_FRect dst{x + piece.x, y, static_cast<float>(r->width), static_cast<float>(r->height)};
            SDL_RenderCopyF(renderer_, r->texture, nullptr, &dst);
        }
        y += lineHeight;
    }
}

void TextRenderer::endFrame() {
    ++frame_;
    // The caches are searched only every 30 frames, so entries may outlive their limit. A string
    // last drawn in frame 30 is exactly 30 old at frame 60 and stays; it goes at frame 90.
    if (frame_ % kKeepStringFrames != 0) return;
    std::erase_if(layouts_, [this](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            // Closing a font leaves the other caches usable: strings are finished textures, and
            // layouts hold only text and positions.
            if (it->second.font) TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = strings_.begin(); it != strings_.end();) {
        if (frame_ - it->second.lastUsed > kKeepStringFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = strings_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
