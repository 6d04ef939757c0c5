/*
 * Compares the library's scene count with the last one seen, so assets are released once per
 * change; audio_ may be null.
 */
#include "platform/sdl/SceneAssets.hpp"

#include "platform/engine/ContentLibrary.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SpriteTextures.hpp"

namespace engine {

void SceneAssets::afterFrame() {
    if (content_.scenesLoaded() == scenesSeen_) return;
    scenesSeen_ = content_.scenesLoaded();
    sprites_.releaseExcept(content_.spritesNamed());
    if (audio_) audio_->releaseExcept(content_.cuesNamed());
}

}  // namespace engine
