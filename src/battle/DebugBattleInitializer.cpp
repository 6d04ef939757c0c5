/*
 * Drives a test battle from a panel where the tester types a boss and two item numbers. The scene
 * first runs briefly, then showPanel() opens the panel and freezes game time. StageInitializer()
 * checks the input, resumes time, hands out the items, refreshes the interface and creates the
 * boss. EndBossBattle() later fades out and loads the debug scene again, which brings the panel
 * back.
 */
#include "battle/DebugBattleInitializer.hpp"

#include <optional>

#include "battle/BlowStickController.hpp"
#include "battle/InGameUIManager.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "frontend/BlackFadeManager.hpp"
#include "frontend/ItemSelect.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "state/NumberText.hpp"
#include "state/SaveData.hpp"
#include "state/SceneNames.hpp"

namespace game {
namespace {

// The field's text as a whole decimal integer, or nothing.
std::optional<std::int32_t> decimalIn(const engine::ComponentHandle<engine::InputField>& field) {
    // An unset field gives the same empty result as text that is not a number.
    const engine::InputField* f = field.get();
    return f ? NumberText::decimal(f->text()) : std::nullopt;
}

}  // namespace

void DebugBattleInitializer::onCreate() {
    // Cleared in onCreate() because the special-item button copies _Sortie_02 in its start().
    ItemSelect::_Sortie_01 = 0;
    ItemSelect::_Sortie_02 = 0;
    SaveData::of(world()).gameScoreReset().set(0);
}

void DebugBattleInitializer::start() { startRoutine(showPanel()); }

engine::Routine DebugBattleInitializer::showPanel() {
    co_await engine::seconds(0.25);
    if (engine::Text* time = _TimeCount.get()) time->setText("00:00:00");
    if (engine::GameObject* panel = _SelectBebugBattle.get()) panel->setActive(true);
    // Freezing comes last, since the wait above runs on game time. Time stays stopped until
    // StageInitializer() accepts the input.
    world().time().setTimeScale(0);
}

void DebugBattleInitializer::StageInitializer() {
    const auto boss = decimalIn(_SelectEneID);
    const auto equipment = decimalIn(_SelectItemID_01);
    const auto special = decimalIn(_SelectItemID_02);
    if (!boss || !equipment || !special) return;  // a typo changes nothing
    // Negative numbers show the warning. This return, like the one above, comes before time
    // resumes, so the panel stays open for another try.
    if (*boss < 0 || *equipment < 0 || *special < 0) {
        if (engine::GameObject* warning = _NotInputText.get()) warning->setActive(true);
        return;
    }
    world().time().setTimeScale(1);
    ItemSelect::_Sortie_01 = *equipment;
    ItemSelect::_Sortie_02 = *special;
    // Must follow the two assignments, because the special-item button copies the static value
    // when told to take it.
    takeChosenItems();
    if (InGameUIManager* ui = _InGameUIManager.get()) ui->InitializeUI();
    if (engine::GameObject* panel = _SelectBebugBattle.get()) panel->setActive(false);
    // A boss number past the list starts no fight; the tester sees the log and restarts.
    if (static_cast<std::size_t>(*boss) >= _BossEnemy.size() || _BossEnemy[*boss].empty()) {
        engine::Log::error("[DebugBattle] no boss " + std::to_string(*boss) + " in _BossEnemy");
        return;
    }
    // The boss appears at this object's own position, so moving the object in the scene moves the
    // spawn point.
    world().instantiate(_BossEnemy[*boss].name, gameObject().transform().position());
}

// The character and the special-item button took the sortie's items when the scene started,
// before the panel chose them.
void DebugBattleInitializer::takeChosenItems() {
    if (engine::GameObject* player = world().find(kPlayerObject))
        if (auto* setting = player->get<PlayerBasicSetting>()) setting->takeSortieItem();
    if (engine::GameObject* slot = world().findByPath(kSpecialItemSlot))
        if (auto* button = slot->get<BlowStickController>()) button->takeSortieItem();
}

void DebugBattleInitializer::EndBossBattle() { startRoutine(InGameEnd()); }

engine::Routine DebugBattleInitializer::InGameEnd() {
    co_await engine::seconds(0.5);
    // The first half second runs at whatever time scale the battle left; from here the remaining
    // waits, 1.5 and 0.25 seconds, run at normal speed.
    world().time().setTimeScale(1);
    co_await engine::seconds(1.5);
    if (BlackFadeManager* fade = _BlackFadeManager.get()) fade->FadeOut();
    co_await engine::seconds(0.25);
    world().loadScene(kDebugBattleScene);
}

}  // namespace game
