#pragma once
#include <map>
#include <set>
#include <string>

#include "platform/sdl/AssetCatalog.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The sprites' pictures as textures of one renderer, loaded from the built PNGs on first use and
// let go when a new scene neither names nor shows them. A sprite the catalog lacks or whose file
// cannot be read is logged once and drawn as nothing.
class SpriteTextures {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        const AssetCatalog::Sprite* info = nullptr;
        unsigned lastFrame = 0;  // the frame that last drew it
        SDL_Texture* silhouette = nullptr;  // made when an outline first asks for it
    };

    SpriteTextures(SDL_Renderer* renderer, const AssetCatalog& catalog);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // nullptr for a sprite that cannot be shown.
    const Entry* find(const std::string& name);
    // The sprite's shape in white, its alpha kept (outlines tint it); nullptr when it cannot be shown.
    SDL_Texture* silhouette(const std::string& name);
    // Called as a frame begins to be drawn.
    void beginFrame() { ++frame_; }
    // Lets go of the textures not drawn in this frame whose names are not in keep.
    void releaseExcept(const std::set<std::string>& keep);
    // Sprites held as textures.
    std::size_t loadedCount() const;
    // A soft round dot, white with alpha falling off to the edge (particles without a sprite).
    SDL_Texture* dot() const { return dot_; }

private:
    static void destroy(Entry& e);

    SDL_Renderer* renderer_;
    const AssetCatalog& catalog_;
    std::map<std::string, Entry> loaded_;  // failures are kept too, with no texture
    SDL_Texture* dot_ = nullptr;
    unsigned frame_ = 0;
};

}  // namespace engine
