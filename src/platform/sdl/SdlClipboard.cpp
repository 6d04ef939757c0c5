/*
 * Writes and reads the system clipboard through SDL, logging a failed copy and turning a null read
 * into an empty string.
 */
#include "platform/sdl/SdlClipboard.hpp"

#include <SDL.h>

#include "platform/engine/Log.hpp"

namespace engine {

void SdlClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) Log::warning(std::string("[Clipboard] not copied: ") + SDL_GetError());
}

std::string SdlClipboard::text() const {
    char* raw = SDL_GetClipboardText();
    std::string out = raw ? raw : "";
    SDL_free(raw);
    return out;
}

}  // namespace engine
