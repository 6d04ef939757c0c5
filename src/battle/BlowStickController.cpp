#include "battle/BlowStickController.hpp"

#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "frontend/ItemSelect.hpp"
#include "opponents/TemplateCopies.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "state/SaveData.hpp"

namespace game {
namespace {

bool isSpecialItem(std::int32_t item) { return item >= 4 && item <= 6; }

}  // namespace

void BlowStickController::start() {
    soundManager(_AudioSeManager);
    _UiImage = get<engine::RectTransform>();
    takeSortieItem();
}

void BlowStickController::takeSortieItem() { _PlaySortie02 = ItemSelect::_Sortie_02; }

void BlowStickController::update() {
    engine::GameObject* target = _TargetObj.get();
    engine::Camera* camera = engine::Camera::findMain(world());
    if (!target || !camera || !_UiImage) return;
    _UiImage->setScreenPosition(camera->worldToScreen(target->transform().position()));
}

void BlowStickController::onCutinButton() {
    if (isSpecialItem(_PlaySortie02) && _UsedItem_Flag) StartCutIn();
}

void BlowStickController::OnTutorialCutinButton() {
    if (cutInRunning_) return;
    ItemSelect::_Sortie_02 = 4;
    StartCutIn();
}

void BlowStickController::onDebugCutinButton() { StartCutIn(); }

void BlowStickController::StartTapTimeCount() {
    StartCutIn();
    _CutinStart_Flag = true;
    startRoutine(tapWindow());
}

engine::Routine BlowStickController::tapWindow() {
    co_await engine::seconds(kTapSeconds);
    _CutinStart_Flag = false;
}

void BlowStickController::StartCutIn() { startRoutine(cutIn()); }

// Game time stands still from step 3 until the effect resumes the battle, so the last wait ends a
// second after the cut-in has finished.
engine::Routine BlowStickController::cutIn() {
    cutInRunning_ = true;
    if (AudioSeManager* se = _AudioSeManager.get()) se->PlaySeInCutInEffect();
    const engine::TemplateRef* effect = effectOfCostume();
    // Only the effect resumes the battle: without one, nothing freezes.
    if (effect && createCopy(world(), *effect, {}, 0) && world().time().timeScale() != 0) world().time().setTimeScale(0);
    co_await engine::seconds(kAfterCutInSeconds);
    _UsedItem_Flag = false;
    cutInRunning_ = false;
    for (const engine::Call& call : _CutInEnd) call.invoke(world());
}

const engine::TemplateRef* BlowStickController::effectOfCostume() const {
    const std::int32_t costume = SaveData::of(world()).activeDressup().get();
    if (costume >= 0 && static_cast<std::size_t>(costume) < _CutInEffect.size())
        return &_CutInEffect[static_cast<std::size_t>(costume)];
    // Without a picture for the costume the default one plays: the battle must not stay frozen.
    engine::Log::error(gameObject().name() + ": 衣装 " + std::to_string(costume) + " のカットインがありません");
    return _CutInEffect.empty() ? nullptr : &_CutInEffect.front();
}

}  // namespace game
