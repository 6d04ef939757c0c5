#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/Letterbox.hpp"
#include "platform/sdl/TextLayout.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Text;

// Draws interface texts in one font at the window's pixel size, so they stay sharp at any
// window size. Fonts (one per pixel size) and the laid-out lines are kept while they are in use
// and dropped a few seconds after they were last used, the rendered strings half a second after
// they were last drawn (counters that change every frame, or a window being resized, would
// otherwise pile them up). Without a font file texts are not drawn.
class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    void draw(const Text& text, const Letterbox& letterbox);
    // Forgets what was not drawn for a while; called once a frame.
    void endFrame();
    // Strings rendered and kept, whether or not they are still drawn.
    std::size_t renderedStrings() const { return strings_.size(); }

    // The first font file that exists: the configured one, then the usual places of the
    // Japanese font the game is made with. Empty when there is none.
    static std::filesystem::path findFont(const std::filesystem::path& configured);

private:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };
    struct Laid {
        std::vector<TextLayout::Line> lines;
        std::int64_t lastUsed = 0;
    };

    TTF_Font* font(int pixels);
    const Rendered* rendered(TTF_Font* font, int pixels, const std::string& text);
    const std::vector<TextLayout::Line>& layout(const Text& text, TTF_Font* font, int pixels, float maxWidth);

    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    bool ttfReady_ = false;
    bool fontFailed_ = false;  // logged once
    struct Font {
        TTF_Font* font = nullptr;  // nullptr: the size could not be opened
        std::int64_t lastUsed = 0;
    };
    std::map<int, Font> fonts_;
    std::map<std::pair<int, std::string>, Rendered> strings_;
    std::map<std::string, Laid> layouts_;
    std::int64_t frame_ = 0;
};

}  // namespace engine
