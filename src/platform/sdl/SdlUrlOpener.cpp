/*
 * Hands the address to SDL and turns a refusal into a logged warning, without throwing.
 */
#include "platform/sdl/SdlUrlOpener.hpp"

#include <SDL.h>

#include "platform/engine/Log.hpp"

namespace engine {

void SdlUrlOpener::openWebAddress(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0)
        Log::warning("[UrlOpener] " + address + " could not be opened: " + SDL_GetError());
}

}  // namespace engine
