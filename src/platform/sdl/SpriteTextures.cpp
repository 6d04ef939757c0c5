/*
 * Keeps one entry per sprite name in loaded_, filled by find on first use, whether or not the
 * loading worked. Each lookup stamps the entry with the current frame number, and releaseExcept
 * compares that stamp to decide what may go. So beginFrame has to run before a frame's lookups,
 * and releaseExcept after them.
 */
#include "platform/sdl/SpriteTextures.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Log.hpp"

namespace engine {
namespace {

constexpr int kDotSize = 64;

SDL_Texture* makeDot(SDL_Renderer* renderer) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kDotSize, kDotSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<Uint8*>(s->pixels);
    const float c = (kDotSize - 1) / 2.0f;
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            // Distance from the centre, 31.5, as a share of the radius 32. The corners lie at
            // about 1.39, which the clamp turns into alpha 0.
            const float d = std::hypot(x - c, y - c) / (kDotSize / 2.0f);
            const float a = std::clamp(1 - d, 0.0f, 1.0f);
            Uint8* p = px + y * s->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            // A smooth curve that flattens at both ends, so neither the centre nor the rim shows
            // an edge. Halfway out a is 0.5, and 0.25 * 2 gives an alpha of about 128.
            p[3] = static_cast<Uint8>(std::lround(255 * a * a * (3 - 2 * a)));
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, const AssetCatalog& catalog)
    : renderer_(renderer), catalog_(catalog) {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::error(std::string("[Sprites] PNG support missing: ") + IMG_GetError());
    dot_ = makeDot(renderer_);
}

SpriteTextures::~SpriteTextures() {
    // The renderer must still exist here, because SDL frees a renderer's textures along with it.
    for (auto& [name, e] : loaded_) destroy(e);
    if (dot_) SDL_DestroyTexture(dot_);
    IMG_Quit();
}

const SpriteTextures::Entry* SpriteTextures::find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = loaded_.find(name);
    if (it == loaded_.end()) {
        Entry e;
        e.info = catalog_.sprite(name);
        if (!e.info) {
            Log::warning("[Sprites] sprite \"" + name + "\" is not in the asset catalog");
        } else if (!(e.texture = IMG_LoadTexture(renderer_, e.info->file.c_str()))) {
            Log::warning("[Sprites] " + e.info->file.string() + " cannot be loaded: " + IMG_GetError());
        } else {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_QueryTexture(e.texture, nullptr, nullptr, &e.width, &e.height);
        }
        // A failed entry goes in as well, with a null texture, so the next lookup neither tries
        // the file again nor logs. Pointers handed out stay valid until releaseExcept erases the
        // entry, as a map does not move its nodes.
        it = loaded_.emplace(name, e).first;
    }
    it->second.lastFrame = frame_;
    return it->second.texture ? &it->second : nullptr;
}

SDL_Texture* SpriteTextures::silhouette(const std::string& name) {
    // Makes sure the entry exists and is stamped for this frame, which is why at() below cannot
    // miss.
    if (!find(name)) return nullptr;
    Entry& e = loaded_.at(name);
    if (e.silhouette) return e.silhouette;
    SDL_Surface* raw = IMG_Load(e.info->file.c_str());
    // In this format each pixel is four bytes in the order red, green, blue, alpha, so the loop
    // can whiten the first three and leave the alpha.
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(raw);
    if (!s) {
        Log::warning("[Sprites] " + e.info->file.string() + " cannot be read for its outline: " + IMG_GetError());
        return nullptr;
    }
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    e.silhouette = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (e.silhouette) SDL_SetTextureBlendMode(e.silhouette, SDL_BLENDMODE_BLEND);
    return e.silhouette;
}

void SpriteTextures::destroy(Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.silhouette) SDL_DestroyTexture(e.silhouette);
}

void SpriteTextures::releaseExcept(const std::set<std::string>& keep) {
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        // Failures stay listed, so that they are logged only once.
        if (!it->second.texture || it->second.lastFrame == frame_ || keep.count(it->first)) {
            ++it;
            continue;
        }
        destroy(it->second);
        // erase returns the following entry, so the loop has no step of its own.
        it = loaded_.erase(it);
    }
}

std::size_t SpriteTextures::loadedCount() const {
    std::size_t n = 0;
    for (const auto& [name, e] : loaded_) n += e.texture != nullptr;
    return n;
}

}  // namespace engine
