#pragma once
#include <array>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/sdl/Letterbox.hpp"
#include "platform/sdl/QuadMesh.hpp"

namespace engine {

class Camera;
class Image;
class ParticleEffect;
class SdlScreenCapture;
class SdlWindow;
class SpriteRenderer;
class SpriteTextures;
class TextRenderer;

// Draws a frame into the window: the main camera's background, the world's sprites and
// particles through that camera (by sorting layer and order), then the interface canvases on
// top, all inside the letterboxed reference screen. Screen captures asked for during the frame
// are taken once it is drawn, then the frame is shown.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(SdlWindow& window, SpriteTextures& sprites, TextRenderer& texts, SdlScreenCapture* capture);
    void render(World& world) override;

private:
    void drawWorld(const World& world, const Camera& camera);
    void drawSprite(const SpriteRenderer& sprite, const Camera& camera);
    // The camera's debug view of the sprites, in their draw order.
    void drawDebugView(const std::vector<const SpriteRenderer*>& sprites, const Camera& camera);
    void drawParticles(const ParticleEffect& effect, const Camera& camera);
    void drawInterface(const World& world);
    void drawImage(const Image& image);
    // A textured (or, without texture, plain) quad; corners in window pixels, in the order
    // bottom-left, bottom-right, top-right, top-left, with their texture coordinates.
    void quad(SDL_Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, Color color);
    // Draws an upright quad of a whole picture as a copy; false when it must go as triangles.
    bool copyUpright(SDL_Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, Color color);

    SdlWindow& window_;
    SpriteTextures& sprites_;
    TextRenderer& texts_;
    SdlScreenCapture* capture_;
    Letterbox letterbox_;
    SDL_FRect clip_{};  // the reference screen in the window, as drawing is clipped to it
    QuadMesh mesh_;     // kept, so a frame of quads reuses its buffers
};

}  // namespace engine
