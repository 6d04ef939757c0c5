/*
 * Drives a button-operated overlay: opening it copies the save data into text widgets, stops the
 * time scale and picks the panel for the active scene, and closing it sets time running again.
 * Edit handlers write straight through SaveData, and some of them do not redraw, so their effect
 * shows when the menu is next opened. Battle cheats look up their target by name at the moment of
 * the press. Choices that must outlast the press go into the shared debug flags, the save data or
 * ItemSelect's static sortie slot.
 */
#include "debug/DebugMenu.hpp"

#include <filesystem>
#include <iterator>

#include "battle/BlowStickController.hpp"
#include "battle/InGameUIManager.hpp"
#include "battle/IngameInitializer.hpp"
#include "debug/DebugTestObj.hpp"
#include "frontend/ItemSelect.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/ReferenceScreen.hpp"
#include "platform/engine/ui/SafeArea.hpp"
#include "platform/services/backend/Backend.hpp"
#include "state/NumberText.hpp"
#include "state/SaveData.hpp"
#include "state/SaveKeys.hpp"
#include "state/SceneNames.hpp"
#include "state/UserDataKeys.hpp"

namespace game {
namespace {

// The defeat counters the cheat fills: the ordinary kinds 001–008, the bosses and the DJ.
constexpr int kCheatDefeats[] = {1, 2, 3, 4, 5, 6, 7, 8, 101, 103, 102, 301};
constexpr int kCostumes = 8;
constexpr int kItem6Effects = 3;      // the shooting star, the shield or the gauge boost
constexpr int kFirstSpecialItem = 4;  // the next sortie's choice: items 4, 5 and 6
constexpr int kLastSpecialItem = 6;
// The special-item button carries the battle's cut-in.
constexpr const char* kCutInButton = "Canvas_InGame/SpecialSlot";
// Its first text file's name is the build's revision count.
constexpr const char* kRevisionFolder = "RevisionCount";

// An empty handle, or one whose object is gone, is skipped, so callers can pass unassigned widgets
// without a check.
void setActive(const engine::Handle& h, bool on) {
    if (engine::GameObject* o = h.get()) o->setActive(on);
}

void setText(const engine::ComponentHandle<engine::Text>& h, const std::string& text) {
    if (engine::Text* t = h.get()) t->setText(text);
}

// The number typed into a field, if it is one.
std::optional<std::int32_t> typedNumber(const engine::ComponentHandle<engine::InputField>& field) {
    // A missing field and text that is not a number both come back as nullopt, so callers need a
    // single test before they touch the save data.
    const engine::InputField* input = field.get();
    return input ? NumberText::decimal(input->text()) : std::nullopt;
}

// The entry chosen in a list, if the list is there.
std::optional<int> chosen(const engine::ComponentHandle<engine::Dropdown>& list) {
    const engine::Dropdown* dropdown = list.get();
    return dropdown ? std::optional<int>(dropdown->value()) : std::nullopt;
}

// The first text file's name (without ".txt") in a folder of the content, or nothing.
std::optional<std::string> firstTextName(const std::filesystem::path& folder) {
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception, and the result stays empty.
    std::error_code error;
    std::optional<std::string> first;
    // Directory order is unspecified, so the smallest name is kept to make the result repeatable.
    // The comparison is textual: "12.txt" wins over "9.txt".
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".txt" && (!first || entry.path().stem().string() < *first))
            first = entry.path().stem().string();
    return first;
}

}  // namespace

void DebugMenu::start() {
    if (!EnableDebugMenu) setActive(_Root, false);
    setText(_StoreRevisionNumber, "Store:" + _StoreRevision);
    // The flag is static shared state that outlives this component, so each new menu clears it.
    // The special item flags are left as they were.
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
        // Just 0 and 1 are drawn; with another stored value the text keeps what it showed before.
        if (owned == 1 || owned == 0) setText(_DRESSUP_ID[k], owned == 1 ? "ON" : "OFF");
    }
    for (std::size_t k = 0; k < _STAGE_PLAYCOUNT_ID.size(); ++k)
        setText(_STAGE_PLAYCOUNT_ID[k], NumberText::zeroPadded(save.playCount(static_cast<int>(k) + 1).get(), 6));
    for (std::size_t k = 0; k < _STAGE_CLEARCOUNT_ID.size(); ++k)
        setText(_STAGE_CLEARCOUNT_ID[k], NumberText::zeroPadded(save.clearCount(static_cast<int>(k) + 1).get(), 6));
}

// Closing hides both scene panels and returns before any scene lookup. Opening shows exactly one
// of them: the battle panel in the battle and the tutorial, the other panel elsewhere.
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
    // Cleared before the search so that a holder found at an earlier opening is not used in a
    // scene without one. The tutorial gets the battle panel but no holder, so the boss jump ends
    // in a warning there.
    timelineHolder_ = {};
    if (engine::GameObject* holder = scene == kInGameScene ? world().find("IngameInitializer") : nullptr)
        timelineHolder_ = holder->handle();
    if (engine::Button* restart = _RestartButton.get(); restart && battle) restart->interactable = true;
    setActive(_InGameScenePanel, battle);
    setActive(_OutGameScenePanel, !battle);
}

// Asks the backend for the display name and puts it over the locally saved one. With no backend, a
// failed login or a reply without a name, the local text stays.
void DebugMenu::showUserName() {
    auto* backend = world().service<services::Backend>();
    if (!backend) return;
    // The reply can arrive after this menu is destroyed, so the callback keeps a handle and checks
    // it instead of capturing `this`.
    auto me = engine::ComponentHandle<DebugMenu>(gameObject().handle(), this);
    backend->loginWithCustomId(
        {SaveData::of(world()).userId().get(), false, true},
        [me](const services::LoginResult& result) {
            if (DebugMenu* m = me.get(); m && result.displayName) setText(m->_USER_NAME, *result.displayName);
        },
        [](const services::BackendError& e) { engine::Log::error("[DebugMenu] ログインに失敗しました\n" + e.report()); });
}

// A missing content service and a missing revision file are handled alike: a warning is logged and
// the label reads "Rev:?β".
void DebugMenu::showRevision() {
    const auto* content = world().service<engine::ContentLibrary>();
    const auto revision = content ? firstTextName(content->contentDir() / kRevisionFolder) : std::nullopt;
    if (!revision) engine::Log::warning(std::string("[DebugMenu] no revision file in ") + kRevisionFolder);
    setText(_BuildVerNumber, "Rev:" + revision.value_or("?") + "β");
}

// showSaveData() comes before showUserName() because both write _USER_NAME: the other way round, a
// name already delivered by the backend could be overwritten by the local one.
void DebugMenu::onOpenDebugButton() {
    showSaveData();
    showUserName();
    showRevision();
    world().time().setTimeScale(0);
    // The free shooting mark is read back from the save data, where setFreeShooting() keeps it, so
    // it is right even if the setting was made by an earlier menu.
    setActive(_FLAG_02_ON, SaveData::of(world()).debugMaxShootGage().get() == 1);
    showPanels(true);
}

// Time goes back to 1 whatever the scale was before opening; the earlier scale is not remembered.
// The popup test comes after that, since it has to overrule the 1 with a 0.
void DebugMenu::onCloseDebugButton() {
    world().time().setTimeScale(1);
    showPanels(false);
    // Closing the menu must not unpause a battle that its own popup holds still.
    if (world().activeSceneName() == kInGameScene && (world().find("PausePopup") || world().find("GameOverPopup")))
        world().time().setTimeScale(0);
}

// The typed number is added to the balance, whereas the clear progress handler replaces its value.
// Typing 500 with 200 owned gives 700.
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

// The local value is written and shown first, then sent to the backend. If the upload fails the
// error is logged and the local value is kept, so the two can differ until the next write.
void DebugMenu::onDebugStageClearProgressUpdate() {
    const auto typed = typedNumber(_InputStageClearProgress);
    if (!typed) return;
    SaveData::of(world()).clearProgress().set(*typed);
    showSaveData();
    if (auto* backend = world().service<services::Backend>())
        backend->writeUserData({{UserDataKeys::clearProgress, std::to_string(*typed)}}, [] {},
                               [](const services::BackendError& e) { engine::Log::error("[DebugMenu] " + e.report()); });
}

// Empties the whole store behind SaveData, not just the values shown in this menu.
void DebugMenu::onDebugAllDeleteSaveData() {
    SaveData::of(world()).store().deleteAll();
    showPoints();
}

// The range follows the number of item texts assigned to the menu: with six texts, items 1 to 6
// are removed, and with an empty list nothing is.
void DebugMenu::onDebugDeleteAllItem() {
    const SaveData save = SaveData::of(world());
    for (std::size_t n = 1; n <= _EQUIPMENT_ID.size(); ++n) save.itemCount(static_cast<int>(n)).remove();
}

void DebugMenu::onDebugDeleteAllDressup() {
    const SaveData save = SaveData::of(world());
    for (int n = 1; n <= kCostumes; ++n) save.dressupOwned(n).remove();
}

// Scores are stored per stage and place, both counted from 1, so each pair is removed separately.
void DebugMenu::OnDebudDeleteAllMyScore() {
    const SaveData save = SaveData::of(world());
    for (int s = 1; s <= SaveKeys::kStages; ++s)
        for (int p = 1; p <= SaveKeys::kScorePlaces; ++p) save.stageScore(s, p).remove();
}

// Grants costumes 1 to 3 by storing 1, the value that showSaveData() draws as "ON". The removal
// above covers 1 to kCostumes, so it also takes back what is granted here.
void DebugMenu::GetDeressupAll() {
    const SaveData save = SaveData::of(world());
    for (int n = 1; n <= 3; ++n) save.dressupOwned(n).set(1);
}

// Adds to the counters instead of setting them: two presses starting from 0 leave each listed
// counter at 20.
void DebugMenu::onEneDefeatMax() {
    const SaveData save = SaveData::of(world());
    for (const int number : kCheatDefeats) save.defeatCount(number).add(10);
}

void DebugMenu::onDeleteEneDefeatMax() {
    const SaveData save = SaveData::of(world());
    for (const int number : kCheatDefeats) save.defeatCount(number).set(0);
}

// Works by switching off the player's collider, so the effect belongs to the player object present
// at the press. The flag and the mark change even when no player is found.
void DebugMenu::setInvincible(bool on) {
    if (engine::GameObject* player = world().find("Shooting_Player"))
        if (auto* collider = player->get<engine::Collider2D>()) collider->setEnabled(!on);
    _DEBUGFLAG_PLAYERCOLLISION = on;
    setActive(_FLAG_01_ON, on);
}

// Kept in the save data as 1 or 0, not in a static flag.
void DebugMenu::setFreeShooting(bool on) {
    SaveData::of(world()).debugMaxShootGage().set(on ? 1 : 0);
    setActive(_FLAG_02_ON, on);
}

// Looked up on each call because the object belongs to the scene; null where there is no UIManager
// or it lacks the component, and the life cheats then do nothing.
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

// The menu closes whether or not a spawner was found, which sets time running so that the spawned
// object can be watched.
void DebugMenu::spawnTestItem(std::int32_t id) {
    engine::GameObject* o = world().find("DebugTestObj");
    if (DebugTestObj* spawner = o ? o->get<DebugTestObj>() : nullptr) spawner->spawn(id);
    else engine::Log::warning("[DebugMenu] no DebugTestObj in this scene");
    onCloseDebugButton();
}

// Closed first: the cut-in holds the battle still until its effect lets it go.
void DebugMenu::ItemTest06() {
    onCloseDebugButton();
    engine::GameObject* o = world().findByPath(kCutInButton, false);
    if (BlowStickController* cutIn = o ? o->get<BlowStickController>() : nullptr) cutIn->onDebugCutinButton();
    else engine::Log::warning(std::string("[DebugMenu] no cut-in at ") + kCutInButton);
}

// Entry 0 turns the override off and resets the number. Entries 1 to 3 turn it on with effects 0
// to 2, so entry 3 stores 2. Entry 4 would be effect 3, which is refused with a warning, leaving
// both flags unchanged.
void DebugMenu::OnSpecialItemNumChange() {
    const auto v = chosen(_SpecialItemDropdown);
    if (!v) return;
    if (*v < 0 || *v > kItem6Effects) {
        engine::Log::warning("[DebugMenu] special item 6 has no effect " + std::to_string(*v - 1));
        return;
    }
    _DEBUGFLAG_SPECIALITEM_ID6 = *v != 0;
    _SPECIALITEM_ID6_NUM = *v == 0 ? 0 : *v - 1;
}

// Maps entries to items from kFirstSpecialItem up: entry 1 gives 1 + 4 - 1 = 4 and entry 3 gives
// 6, while entry 4 would give 7 and is refused. Entry 0 returns early, so an item chosen before
// stays in _Sortie_02.
void DebugMenu::OnSpecialItemIDChange() {
    const auto v = chosen(_DropdownSpecialID);
    if (!v || *v == 0) return;
    const int item = *v + kFirstSpecialItem - 1;
    if (item > kLastSpecialItem) {
        engine::Log::warning("[DebugMenu] no special item " + std::to_string(item));
        return;
    }
    ItemSelect::_Sortie_02 = item;
}

// The stage's timeline only moves forward to its boss: going back would bring the boss in twice.
void DebugMenu::onJumpBossBattle() {
    // The holder was found when the menu opened and may be gone by now, so it is resolved again
    // here and each component taken from it can be null.
    engine::GameObject* holder = timelineHolder_.get();
    auto* timeline = holder ? holder->get<engine::TimelinePlayer>() : nullptr;
    const auto* battle = holder ? holder->get<IngameInitializer>() : nullptr;
    const float jumps[] = {_BossJumpStage01, _BossJumpStage02, _BossJumpStage03,
                           _BossJumpStage04, _BossJumpStage05, _BossJumpStage06};
    // Stage ids count from 0, so id 0 uses _BossJumpStage01. The -1 for a missing
    // IngameInitializer fails the same range check as a bad id, before the array is indexed.
    const std::int32_t stage = battle ? battle->_StageID : -1;
    if (!timeline || stage < 0 || stage >= static_cast<std::int32_t>(std::size(jumps))) {
        engine::Log::warning("[DebugMenu] no stage timeline to jump in");
        return;
    }
    const double at = jumps[stage];
    // With the default jump time of 50, a timeline at 20 is moved to 50, while one at 60 keeps its
    // place. Either way it is then set playing.
    if (timeline->time() < at) timeline->setTime(at);
    timeline->play();
    onCloseDebugButton();
}

void DebugMenu::onRestartInGameScene() { world().loadScene(world().activeSceneName()); }

void DebugMenu::onTransitionTutorialScene() { world().loadScene(kTutorialScene); }

// Called every frame from update(), so it returns at once while the area is unchanged. Before the
// first call lastSafeArea_ is empty and equals no area, which makes that call always apply the
// anchors.
void DebugMenu::UpdateSafeArea() {
    const auto* source = world().service<engine::SafeArea>();
    const engine::Rect area = source ? source->safeArea() : engine::ReferenceScreen::rect();
    if (area == lastSafeArea_) return;
    lastSafeArea_ = area;
    if (engine::RectTransform* panel = _SafeAreaPanel.get()) {
        // Anchors are fractions of the screen, so the area is divided by the reference size: on a
        // reference height of 1000, an area from 50 to 950 gives anchors 0.05 and 0.95.
        const engine::Vec2 screen = engine::ReferenceScreen::rect().size();
        panel->anchorMin = {area.min.x / screen.x, area.min.y / screen.y};
        panel->anchorMax = {area.max.x / screen.x, area.max.y / screen.y};
    }
}

}  // namespace game
