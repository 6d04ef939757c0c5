#include "opponents/BackGroundScroll.hpp"

#include <iterator>

#include "platform/engine/World.hpp"
#include "state/SceneNames.hpp"
#include "state/SortieRecord.hpp"

namespace game {
namespace {

constexpr float BackGroundScroll::*kStageSpeeds[] = {
    &BackGroundScroll::_MoveSpeed_Stage01, &BackGroundScroll::_MoveSpeed_Stage02, &BackGroundScroll::_MoveSpeed_Stage03,
    &BackGroundScroll::_MoveSpeed_Stage04, &BackGroundScroll::_MoveSpeed_Stage05, &BackGroundScroll::_MoveSpeed_Stage06};

}  // namespace

void BackGroundScroll::start() {
    _rectTransform = &transform();
    const std::string& scene = world().activeSceneName();
    if (scene == kStageSelectScene) {
        _MoveSpeed = 0;
    } else if (scene == kInGameScene) {
        // A stage without a speed of its own keeps the speed the layer has.
        const std::int32_t stage = SortieRecord::current().stageIndex;
        if (stage >= 0 && static_cast<std::size_t>(stage) < std::size(kStageSpeeds))
            _MoveSpeed = this->*kStageSpeeds[static_cast<std::size_t>(stage)];
    } else {
        _MoveSpeed = _MoveSpeed_Default;
    }
}

// A step per physics step, not per second; a paused game takes no steps.
void BackGroundScroll::fixedUpdate() {
    if (world().time().timeScale() == 0) return;
    engine::Vec3 at = _rectTransform->localPosition();
    at.x -= _MoveSpeed;
    if (at.x <= kWrapAtX) at = {kRestartX, 0, 0};
    _rectTransform->setLocalPosition(at);
}

}  // namespace game
