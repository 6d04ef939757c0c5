/*
 * Drives the stage select screen from saved progress, saved scores and the stage list. At the
 * start the selection widgets are hidden, then buttons, arrows and rank letters are set from the
 * save. Each place handler goes through choose, which writes the stage index into the shared
 * sortie record before StageChange reads it back and shows that stage, so the index has to be
 * stored first.
 */
#include "frontend/StageSelectManager.hpp"

#include <limits>

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/RankLetter.hpp"
#include "state/SaveData.hpp"
#include "state/StageReference.hpp"

namespace game {
namespace {

// Gives null for an index outside the list as well as for an empty handle, so callers need a
// single check.
template <class T>
T* at(const std::vector<engine::ComponentHandle<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

void setShown(const engine::Handle& h, bool shown) {
    if (engine::GameObject* o = h.get()) o->setActive(shown);
}

void setText(const engine::ComponentHandle<engine::Text>& h, const std::string& text) {
    if (engine::Text* t = h.get()) t->setText(text);
}

}  // namespace

void StageSelectManager::PlayGameStageNumber(std::int32_t v) {
    // The 64-bit sum cannot overflow for two 32-bit values, so the range can be tested before
    // narrowing. Added in 32 bits, the overflow itself would be undefined behaviour.
    const std::int64_t sum = std::int64_t{_PlayGameStageNumber} + v;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max()) {
        engine::Log::error("StageSelectManager: stage number " + std::to_string(_PlayGameStageNumber) + " + " +
                           std::to_string(v) + " is out of range; the stage number stays as it was");
        return;
    }
    _PlayGameStageNumber = static_cast<std::int32_t>(sum);
}

std::string StageSelectManager::rankText(std::int32_t best, std::int32_t rankS, std::int32_t rankA, std::int32_t rankB) {
    // A score of 0 never reaches RankLetter, whatever the limits are.
    if (best == 0) return "";
    return RankLetter::richText(RankLetter::of(best, rankS, rankA, rankB));
}

void StageSelectManager::start() {
    // Looks up the pointer's components once and keeps them as handles for StageChange. The same
    // object is hidden a few lines further down until a place is chosen.
    if (engine::GameObject* pointer = _StageSelectUI.get()) {
        if (auto* rect = pointer->get<engine::RectTransform>()) _PointerPosition = {pointer->handle(), rect};
        if (auto* animator = pointer->get<engine::Animator>()) _PointerAnimator = {pointer->handle(), animator};
    }
    soundManager(_AudioSeManager);
    setShown(_PlayBtn, false);
    setShown(_PlayBtnMask, false);
    setShown(_StageSelectUI, false);
    if (AudioBgmManager* bgm = AudioBgmManager::instance()) bgm->PlayOutStageSelectBgm();
    // Alpha 0 keeps the picture invisible until StageChange gives it a sprite and full alpha.
    if (engine::Image* picture = _StageImage.get()) picture->color = {1, 1, 1, 0};
    setText(_StageName, "");
    setText(_Difficulty, "");
    setText(_Description, kPrompt);
    // Has to come before DisplayStageName, which may show this text again.
    setShown(_ComingSoonText, false);
    DisplayStageName();
    ShowStageRank();
}

// Place i opens once progress reaches i, and arrow i once it reaches i + 1. With three stages and
// progress 1, buttons 0 and 1 can be pressed and only arrow 0 is shown.
void StageSelectManager::DisplayStageName() {
    const std::int32_t progress = SaveData::of(world()).clearProgress().get();
    // Without a stage reference the first loop does nothing, and only the fixed locks at the end
    // are applied.
    const int stages = _StageReference ? static_cast<int>(_StageReference->Stages().size()) : 0;
    for (int i = 0; i < stages; ++i) {
        if (engine::Button* b = at(_StageButton, i)) b->interactable = progress >= i;
        if (i < static_cast<int>(_StageArrow.size())) setShown(_StageArrow[static_cast<std::size_t>(i)], progress >= i + 1);
    }
    // An exact match: the text appears at progress 3 and at no other value.
    if (progress == kChoosablePlaces) setShown(_ComingSoonText, true);
    // The places past the third are drawn on the map but not built yet.
    for (int i = kChoosablePlaces; i < kPlaces; ++i)
        if (engine::Button* b = at(_StageButton, i)) b->interactable = false;
    // Runs after the progress loop in order to override it: arrows 2, 3 and 4 stay hidden, so even
    // progress 3 shows no arrow beyond the third place.
    for (int i = kChoosablePlaces - 1; i < kPlaces - 1; ++i)
        if (i < static_cast<int>(_StageArrow.size())) setShown(_StageArrow[static_cast<std::size_t>(i)], false);
}

void StageSelectManager::ShowStageRank() {
    const SaveData save = SaveData::of(world());
    for (int i = 0; i < static_cast<int>(_RankText.size()); ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The three limit lists run parallel to _RankText. The first index that one of them lacks
        // ends the whole pass, and the remaining texts keep what they had.
        if (k >= _RANK_S.size() || k >= _RANK_A.size() || k >= _RANK_B.size()) {
            engine::Log::error("StageSelectManager: no rank limits for stage index " + std::to_string(i));
            return;
        }
        // Saved scores count stages from 1 while these lists count from 0, so list index 0 reads
        // stageScore(1, 1).
        setText(_RankText[k], rankText(save.stageScore(i + 1, 1).get(), _RANK_S[k], _RANK_A[k], _RANK_B[k]));
    }
}

// Assigns directly because PlayGameStageNumber(v) adds: with 2 stored, choosing place 1 through it
// would give 3.
void StageSelectManager::choose(std::int32_t place) {
    _PlayGameStageNumber = place;
    StageChange();
}

void StageSelectManager::onStage00() { choose(0); }
void StageSelectManager::onStage01() { choose(1); }
void StageSelectManager::onStage02() { choose(2); }
// Places 3 to 5 have handlers as well, though DisplayStageName keeps their buttons from being
// pressed.
void StageSelectManager::onStage03() { choose(3); }
void StageSelectManager::onStage04() { choose(4); }
void StageSelectManager::onStage05() { choose(5); }

void StageSelectManager::StageChange() {
    const int n = PlayGameStageNumber();
    setShown(_StageSelectUI, true);
    if (engine::Animator* a = _PointerAnimator.get()) a->setBool("Selected", true);
    if (AudioSeManager* se = soundManager(_AudioSeManager)) se->PlaySeUICommon();
    setShown(_PlayBtn, true);
    if (engine::RectTransform* pointer = _PointerPosition.get())
        if (engine::RectTransform* point = at(_MovePoint, n)) pointer->anchoredPosition = point->anchoredPosition;
    setShown(_PlayBtnMask, false);
    // Guards the access into Stages(); on a bad index the picture and texts keep their earlier
    // contents.
    if (!_StageReference || n < 0 || n >= static_cast<int>(_StageReference->Stages().size())) {
        engine::Log::error("StageSelectManager: no stage with index " + std::to_string(n));
        return;
    }
    const Stage& stage = _StageReference->Stages()[static_cast<std::size_t>(n)];
    if (engine::Image* picture = _StageImage.get()) {
        picture->color = {1, 1, 1, 1};
        picture->sprite = stage.StageSprite();
    }
    setText(_StageName, stage.StageName());
    setText(_Difficulty, stage.StageDifficulty());
    setText(_Description, stage.StageDescription());
}

void StageSelectManager::registerType() {
    using M = StageSelectManager;
    engine::ComponentRegistry::instance()
        .add<M>("StageSelectManager")
        .field("_StageReference", &M::_StageReference)
        .field("_RANK_S", &M::_RANK_S)
        .field("_RANK_A", &M::_RANK_A)
        .field("_RANK_B", &M::_RANK_B)
        .field("_StageImage", &M::_StageImage)
        .field("_StageName", &M::_StageName)
        .field("_Difficulty", &M::_Difficulty)
        .field("_Description", &M::_Description)
        .field("_PlayBtn", &M::_PlayBtn)
        .field("_PlayBtnMask", &M::_PlayBtnMask)
        .field("_StageSelectUI", &M::_StageSelectUI)
        .field("_ComingSoonText", &M::_ComingSoonText)
        .field("_StageButton", &M::_StageButton)
        .field("_MovePoint", &M::_MovePoint)
        .field("_StageArrow", &M::_StageArrow)
        .field("_RankText", &M::_RankText)
        .op("onStage00", &M::onStage00)
        .op("onStage01", &M::onStage01)
        .op("onStage02", &M::onStage02)
        .op("onStage03", &M::onStage03)
        .op("onStage04", &M::onStage04)
        .op("onStage05", &M::onStage05);
}

}  // namespace game
