#pragma once

namespace engine {

class ContentLibrary;
class SdlAudio;
class SpriteTextures;

// After a scene change, lets go of the pictures and sounds the new scene neither names in its
// content nor shows or plays in its first frame. What the managers kept across scenes show or
// play then is kept too; whatever is let go loads again when something asks for it.
class SceneAssets {
public:
    SceneAssets(const ContentLibrary& content, SpriteTextures& sprites, SdlAudio* audio)
        : content_(content), sprites_(sprites), audio_(audio) {}

    // Called after each frame is drawn.
    void afterFrame();

private:
    const ContentLibrary& content_;
    SpriteTextures& sprites_;
    SdlAudio* audio_;
    unsigned scenesSeen_ = 0;
};

}  // namespace engine
