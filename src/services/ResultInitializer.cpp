/*
 * Picks the result screen's background pictures by the played stage's index when the component is
 * created.
 */
#include "services/ResultInitializer.hpp"

#include "frontend/StageSelectManager.hpp"

namespace game {
namespace {

void dress(std::array<engine::ComponentHandle<engine::SpriteRenderer>, 3>& screens,
           const std::vector<engine::SpriteRef>& sprites, std::int32_t stageIndex) {
    // A stage without a picture leaves all three renderers of the layer with the sprite they
    // already have.
    if (stageIndex < 0 || static_cast<std::size_t>(stageIndex) >= sprites.size()) return;
    for (auto& screen : screens)
        if (engine::SpriteRenderer* r = screen.get()) r->sprite = sprites[static_cast<std::size_t>(stageIndex)];
}

}  // namespace

void ResultInitializer::onCreate() {
    const std::int32_t stage = StageSelectManager::PlayGameStageNumber();
    dress(_BgBackScreen_01, _BgBack_01, stage);
    dress(_BgBackScreen_02, _BgBack_02, stage);
    dress(_BgBackScreen_03, _BgBack_03, stage);
}

}  // namespace game
