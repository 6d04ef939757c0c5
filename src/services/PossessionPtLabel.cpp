/*
 * Rebuilds the text from the save data on every update, so nothing has to notify it of a change.
 */
#include "services/PossessionPtLabel.hpp"

#include "platform/engine/World.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/PointsText.hpp"
#include "state/SaveData.hpp"

namespace game {

void PossessionPtLabel::update() {
    if (auto* text = get<engine::Text>()) text->setText(PointsText::points(SaveData::of(world()).possessionPoints().get()) + " pt");
}

}  // namespace game
