#pragma once
#include <map>
#include <string>

#include "platform/sdl/AssetCatalog.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The sprites' pictures as textures of one renderer, loaded from the built PNGs on first use.
// A sprite the catalog lacks or whose file cannot be read is logged once and drawn as nothing.
class SpriteTextures {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        const AssetCatalog::Sprite* info = nullptr;
    };

    SpriteTextures(SDL_Renderer* renderer, const AssetCatalog& catalog);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // nullptr for a sprite that cannot be shown.
    const Entry* find(const std::string& name);
    // A soft round dot, white with alpha falling off to the edge (particles without a sprite).
    SDL_Texture* dot() const { return dot_; }

private:
    SDL_Renderer* renderer_;
    const AssetCatalog& catalog_;
    std::map<std::string, Entry> loaded_;  // failures are kept too, with no texture
    SDL_Texture* dot_ = nullptr;
};

}  // namespace engine
