#include "debug/DebugMenu.hpp"

#include "battle/InGameUIManager.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/World.hpp"
#include "state/NumberText.hpp"
#include "state/SaveData.hpp"
#include "state/SaveKeys.hpp"
#include "state/SceneNames.hpp"

namespace game {
namespace {

// The defeat counters the cheat fills: the ordinary kinds 001–008, the bosses and the DJ.
constexpr int kCheatDefeats[] = {1, 2, 3, 4, 5, 6, 7, 8, 101, 103, 102, 301};
constexpr int kCostumes = 8;

void setActive(const engine::Handle& h, bool on) {
    if (engine::GameObject* o = h.get()) o->setActive(on);
}

void setText(const engine::ComponentHandle<engine::Text>& h, const std::string& text) {
    if (engine::Text* t = h.get()) t->setText(text);
}

// The number typed into a field, if it is one.
std::optional<std::int32_t> typedNumber(const engine::ComponentHandle<engine::InputField>& field) {
    const engine::InputField* input = field.get();
    return input ? NumberText::decimal(input->text()) : std::nullopt;
}

}  // namespace

void DebugMenu::start() {
    if (!EnableDebugMenu) setActive(_Root, false);
    setText(_StoreRevisionNumber, "Store:" + _StoreRevision);
    _DEBUGFLAG_PLAYERCOLLISION = false;
}

void DebugMenu::showPoints() {
    setText(_POSSESSION_PT, NumberText::zeroPadded(SaveData::of(world()).possessionPoints().get(), 9));
}

void DebugMenu::showSaveData() {
    const SaveData save = SaveData::of(world());
    showPoints();
    setText(_USER_NAME, save.userName().get());
    setText(_USER_ID, save.userId().get());
    setText(_SHORTMOVIE_PLAYBACK, NumberText::zeroPadded(save.shortMoviePlayback().get(), 2));
    setText(_STAGE_CLEARPROGRESS, NumberText::zeroPadded(save.clearProgress().get(), 2));
    for (std::size_t k = 0; k < _EQUIPMENT_ID.size(); ++k)
        setText(_EQUIPMENT_ID[k], NumberText::zeroPadded(save.itemCount(static_cast<int>(k) + 1).get(), 3));
    for (std::size_t k = 0; k < _DRESSUP_ID.size(); ++k) {
        const std::int32_t owned = save.dressupOwned(static_cast<int>(k) + 1).get();
        if (owned == 1 || owned == 0) setText(_DRESSUP_ID[k], owned == 1 ? "ON" : "OFF");
    }
    for (std::size_t k = 0; k < _STAGE_PLAYCOUNT_ID.size(); ++k)
        setText(_STAGE_PLAYCOUNT_ID[k], NumberText::zeroPadded(save.playCount(static_cast<int>(k) + 1).get(), 6));
    for (std::size_t k = 0; k < _STAGE_CLEARCOUNT_ID.size(); ++k)
        setText(_STAGE_CLEARCOUNT_ID[k], NumberText::zeroPadded(save.clearCount(static_cast<int>(k) + 1).get(), 6));
}

void DebugMenu::showPanels(bool menu) {
    setActive(_MenuPanel, menu);
    setActive(_BackGround, menu);
    if (!menu) {
        setActive(_InGameScenePanel, false);
        setActive(_OutGameScenePanel, false);
        return;
    }
    const std::string& scene = world().activeSceneName();
    const bool battle = scene == kInGameScene || scene == kTutorialScene;
    if (engine::Button* restart = _RestartButton.get(); restart && battle) restart->interactable = true;
    setActive(_InGameScenePanel, battle);
    setActive(_OutGameScenePanel, !battle);
}

void DebugMenu::onOpenDebugButton() {
    showSaveData();
    world().time().setTimeScale(0);
    setActive(_FLAG_02_ON, SaveData::of(world()).debugMaxShootGage().get() == 1);
    showPanels(true);
}

void DebugMenu::onCloseDebugButton() {
    world().time().setTimeScale(1);
    showPanels(false);
    // Closing the menu must not unpause a battle that its own popup holds still.
    if (world().activeSceneName() == kInGameScene && (world().find("PausePopup") || world().find("GameOverPopup")))
        world().time().setTimeScale(0);
}

void DebugMenu::onDebugUpdatePossessionPt() {
    const auto typed = typedNumber(_InputPt);
    if (!typed) return;
    SaveData::of(world()).possessionPoints().add(*typed);
    showPoints();
}

void DebugMenu::onDebugDeletePossessionPt() {
    SaveData::of(world()).possessionPoints().set(0);
    showPoints();
}

void DebugMenu::onDebugStageClearProgressUpdate() {
    const auto typed = typedNumber(_InputStageClearProgress);
    if (!typed) return;
    SaveData::of(world()).clearProgress().set(*typed);
    showSaveData();
}

void DebugMenu::onDebugAllDeleteSaveData() {
    SaveData::of(world()).store().deleteAll();
    showPoints();
}

void DebugMenu::onDebugDeleteAllItem() {
    const SaveData save = SaveData::of(world());
    for (std::size_t n = 1; n <= _EQUIPMENT_ID.size(); ++n) save.itemCount(static_cast<int>(n)).remove();
}

void DebugMenu::onDebugDeleteAllDressup() {
    const SaveData save = SaveData::of(world());
    for (int n = 1; n <= kCostumes; ++n) save.dressupOwned(n).remove();
}

void DebugMenu::OnDebudDeleteAllMyScore() {
    const SaveData save = SaveData::of(world());
    for (int s = 1; s <= SaveKeys::kStages; ++s)
        for (int p = 1; p <= SaveKeys::kScorePlaces; ++p) save.stageScore(s, p).remove();
}

void DebugMenu::GetDeressupAll() {
    const SaveData save = SaveData::of(world());
    for (int n = 1; n <= 3; ++n) save.dressupOwned(n).set(1);
}

void DebugMenu::onEneDefeatMax() {
    const SaveData save = SaveData::of(world());
    for (const int number : kCheatDefeats) save.defeatCount(number).add(10);
}

void DebugMenu::onDeleteEneDefeatMax() {
    const SaveData save = SaveData::of(world());
    for (const int number : kCheatDefeats) save.defeatCount(number).set(0);
}

void DebugMenu::setInvincible(bool on) {
    if (engine::GameObject* player = world().find("Shooting_Player"))
        if (auto* collider = player->get<engine::Collider2D>()) collider->setEnabled(!on);
    _DEBUGFLAG_PLAYERCOLLISION = on;
    setActive(_FLAG_01_ON, on);
}

void DebugMenu::setFreeShooting(bool on) {
    SaveData::of(world()).debugMaxShootGage().set(on ? 1 : 0);
    setActive(_FLAG_02_ON, on);
}

InGameUIManager* DebugMenu::ui() const {
    engine::GameObject* o = world().find("UIManager");
    return o ? o->get<InGameUIManager>() : nullptr;
}

void DebugMenu::LifeUp() {
    if (InGameUIManager* manager = ui()) manager->LifeUp();
}

void DebugMenu::LifeDown() {
    if (InGameUIManager* manager = ui()) manager->LifeDown();
}

void DebugMenu::onRestartInGameScene() { world().loadScene(world().activeSceneName()); }

void DebugMenu::onTransitionTutorialScene() { world().loadScene(kTutorialScene); }

}  // namespace game
