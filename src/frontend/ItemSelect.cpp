/*
 * Lets the player pick up to two items for a sortie and carries the choice through to the next
 * scene. Taps go through choose, which writes the static choices in the shared sortie record and
 * recolours the plates. Starting the sortie logs in, sends the new totals, and only after the
 * backend confirms them lowers the counts on the device and changes scene. A failure at either
 * step ends in requestFailed, whose popup leads to another try or to onSortieWithoutSaving. Item
 * ids start at 1 while the plate, count and mask lists start at 0, hence the id - 1 throughout.
 */
#include "frontend/ItemSelect.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "frontend/PopupHedeManager.hpp"
#include "state/SceneNames.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/backend/Backend.hpp"
#include "state/UserDataKeys.hpp"
#include "state/NumberText.hpp"
#include "state/SaveData.hpp"

namespace game {
namespace {

// Ids per slot: equipment covers 1 to 3 and special items 4 to 6, so a slot is fully described by
// its first id.
constexpr int kSlotSize = 3;

// Gives null both for an index outside the list and for a handle that no longer resolves. Callers
// test the pointer, so a scene may wire up fewer elements than there are items.
template <class T>
T* at(const std::vector<engine::ComponentHandle<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

void setShown(const engine::Handle& h, bool shown) {
    if (engine::GameObject* o = h.get()) o->setActive(shown);
}

}  // namespace

// 999 gives "×999", 1000 gives "999+", and a negative count is shown as "×000".
std::string ItemSelect::countText(std::int32_t held) {
    if (held >= kShownCountLimit) return "999+";
    return "×" + NumberText::zeroPadded(held < 0 ? 0 : held, 3);
}

// The table has seven lines, index 0 for no item and 1 to 6 for the ids, so kItems itself is still
// a valid index. Other ids fall back to the line for no item.
const char* ItemSelect::confirmationText(std::int32_t id) {
    static constexpr const char* kTexts[] = {"装備なし",
                                             "リロード時間がちょっと短くなる",
                                             "体力が1つ増える",
                                             "チャージ時間がちょっと短くなる",
                                             "画面内の敵を\n一掃する",
                                             "体力が全回復する",
                                             "良い効果がランダムで1つ発動する"};
    return id >= 0 && id <= kItems ? kTexts[id] : kTexts[0];
}

// Dimmed halves the plate's brightness, Held shows it at full, and Chosen turns it red. Only
// Chosen changes the count's colour; the other looks restore countInk_, so that must be captured
// before the first call.
void ItemSelect::show(int id, Look look) {
    const float shade = look == Look::Dimmed ? 0.5f : 1.0f;
    if (engine::Image* image = at(_ItemBtn, id - 1))
        image->color = look == Look::Chosen ? engine::Color{1, 0, 0, 1} : engine::Color{shade, shade, shade, 1};
    if (engine::Text* count = at(_ItemText, id - 1))
        count->color = look == Look::Chosen ? engine::Color{1, 1, 1, 1} : countInk_;
}

void ItemSelect::start() {
    musicManager(_AudioBgmManager);
    soundManager(_AudioSeManager);
    SelectItem01(0);
    SelectItem02(0);
    // The first label's colour stands for all counts. It has to be read before the loop, because
    // show writes countInk_ back into the labels.
    if (const engine::Text* count = at(_ItemText, 0)) countInk_ = count->color;
    const SaveData save = SaveData::of(world());
    for (int id = 1; id <= kItems; ++id) {
        const bool held = save.itemCount(id).get() > 0;
        show(id, held ? Look::Held : Look::Dimmed);
        if (id - 1 < static_cast<int>(_IconMask.size())) setShown(_IconMask[static_cast<std::size_t>(id - 1)], !held);
    }
    ItemPossession();
}

// Refreshes all counts but recolours only items with none left. Held items keep their look, so
// choose can call this last without losing the red plate.
void ItemSelect::ItemPossession() {
    const SaveData save = SaveData::of(world());
    for (int id = 1; id <= kItems; ++id) {
        const std::int32_t held = save.itemCount(id).get();
        if (engine::Text* t = at(_ItemText, id - 1)) t->setText(countText(held));
        if (held > 0) continue;
        show(id, Look::Dimmed);
        if (id - 1 < static_cast<int>(_IconMask.size())) setShown(_IconMask[static_cast<std::size_t>(id - 1)], true);
    }
}

// Slot carries a reference, so assigning slot.choice changes the sortie record itself. There are
// three outcomes: an item not held swaps the popup and leaves the choice alone, the current choice
// is cleared, and a new one replaces the old. With 2 chosen, tapping 3 makes 3 red and dims 1 and
// 2; tapping 3 again stores 0 and shows all three as held.
void ItemSelect::choose(Slot slot, std::int32_t id) {
    AudioSeManager* se = soundManager(_AudioSeManager);
    if (SaveData::of(world()).itemCount(id).get() <= 0) {
        if (PopupHedeManager* popups = _PopupHedeManager.get()) {
            popups->close(kItemPopup);
            popups->open(kNotHeldPopup);
        }
        if (se) se->PlaySeUICancel();
    } else if (slot.choice == id) {
        if (se) se->PlaySeUICancel();
        slot.choice = 0;
        for (int k = slot.firstId; k < slot.firstId + kSlotSize; ++k) show(k, Look::Held);
    } else {
        if (se) se->PlaySeUICommon();
        slot.choice = id;
        for (int k = slot.firstId; k < slot.firstId + kSlotSize; ++k) {
            show(k, k == id ? Look::Chosen : Look::Dimmed);
        }
    }
    // Clearing a choice shows the whole slot as held, so items with a count of zero must be dimmed
    // again here.
    ItemPossession();
}

void ItemSelect::SortieItemSelect(std::int32_t id) { choose({_Sortie_01, 1}, id); }
void ItemSelect::SpecialItemSelect(std::int32_t id) { choose({_Sortie_02, 4}, id); }
void ItemSelect::ItemSelect00() { SortieItemSelect(1); }
void ItemSelect::ItemSelect01() { SortieItemSelect(2); }
void ItemSelect::ItemSelect02() { SortieItemSelect(3); }
void ItemSelect::ItemSelect03() { SpecialItemSelect(4); }
void ItemSelect::ItemSelect04() { SpecialItemSelect(5); }
void ItemSelect::ItemSelect05() { SpecialItemSelect(6); }

void ItemSelect::onPlaySortieCheck() {
    const std::int32_t chosen[] = {SelectItem01(), SelectItem02()};
    for (int k = 0; k < 2; ++k) {
        const std::int32_t id = chosen[k];
        if (engine::Image* icon = at(_CheckItem, k))
            if (id >= 0 && id < static_cast<int>(_CheckIcon.size())) icon->sprite = _CheckIcon[static_cast<std::size_t>(id)];
        if (engine::Text* t = at(_CheckItemText, k)) t->setText(confirmationText(id));
    }
}

void ItemSelect::EnableHelpPop() {
    setShown(HelpPop01, true);
    setShown(HelpPop02, false);
}

// The single exit for failures: the loading overlay goes away before the popup appears, so the
// popup's buttons are not left under it.
void ItemSelect::requestFailed(const std::string& logLine, const std::string& report) {
    setShown(_LoadingOverLay, false);
    engine::Log::error(logLine + report);
    if (AudioSeManager* se = soundManager(_AudioSeManager)) se->PlaySeUIBeep();
    setShown(_FailureRequestPopup, true);
    setShown(_UIBackGround, true);
}

void ItemSelect::onStagePlayBotton() {
    if (AudioBgmManager* bgm = musicManager(_AudioBgmManager)) bgm->StopBgm();
    if (AudioSeManager* se = soundManager(_AudioSeManager)) se->PlaySeUIDecision();
    setShown(_FailureRequestPopup, false);
    setShown(_LoadingOverLay, true);
    auto* backend = world().service<services::Backend>();
    if (!backend) return requestFailed("ログインに失敗しました\n", "no backend");
    // The callbacks hold a handle instead of this, because the answer may arrive after the scene
    // and this component are gone; get then gives null and they do nothing.
    auto me = engine::ComponentHandle<ItemSelect>(gameObject().handle(), this);
    backend->loginWithCustomId(
        {SaveData::of(world()).userId().get(), false, false},
        [me](const services::LoginResult&) {
            auto* m = me.get();
            if (!m) return;
            m->serverUpdate();
            if (auto* analytics = m->world().service<services::Analytics>())
                analytics->customEvent("item_used", {{"item_id_equipment", SelectItem01()}, {"item_id_special", SelectItem02()}});
        },
        [me](const services::BackendError& e) {
            if (auto* m = me.get()) m->requestFailed("ログインに失敗しました\n", e.report());
        });
}

// Sends absolute totals, not differences: with 5 held, "4" is written. The device's counts change
// only in the success callback, so a failed write leaves them untouched and a retry computes the
// same totals. The stage number starts at 0 and the save keys at 1, hence the + 1.
void ItemSelect::serverUpdate() {
    const SaveData save = SaveData::of(world());
    const int stage = StageSelectManager::PlayGameStageNumber() + 1;
    services::UserData update;
    // An empty slot has id 0 and must be skipped, as there is no such item to count down.
    for (std::int32_t id : {SelectItem01(), SelectItem02()})
        if (id != 0) update[UserDataKeys::item(id)] = std::to_string(save.itemCount(id).get() - 1);
    update[UserDataKeys::playCount(stage)] = std::to_string(save.playCount(stage).get() + 1);
    auto me = engine::ComponentHandle<ItemSelect>(gameObject().handle(), this);
    world().require<services::Backend>().writeUserData(
        update,
        [me, stage] {
            auto* m = me.get();
            if (!m) return;
            const SaveData s = SaveData::of(m->world());
            for (std::int32_t id : {SelectItem01(), SelectItem02()})
                if (id != 0) s.itemCount(id).add(-1);
            s.playCount(stage).add(1);
            setShown(m->_LoadingOverLay, false);
            m->startRoutine(m->gameStart());
        },
        [me](const services::BackendError& e) {
            if (auto* m = me.get()) m->requestFailed("ユーザーデータの更新に失敗しました\n", e.report());
        });
}

void ItemSelect::onSortieWithoutSaving() {
    setShown(_FailureRequestPopup, false);
    startRoutine(gameStart());
}

// The choices are static, so they outlast the scene change. From the stage select the way leads
// through the short anime, from the result screen straight into the game; in other scenes nothing
// is loaded.
engine::Routine ItemSelect::gameStart() {
    co_await engine::seconds(_TransitionTime);
    const std::string& scene = world().activeSceneName();
    if (scene == kStageSelectScene) world().loadScene(kShortAnimeScene);
    else if (scene == kResultScene) world().loadScene(kInGameScene);
}

// The two audio manager handles are left out, since the code obtains them through musicManager and
// soundManager.
void ItemSelect::registerType() {
    using M = ItemSelect;
    engine::ComponentRegistry::instance()
        .add<M>("ItemSelect")
        .field("_ItemBtn", &M::_ItemBtn)
        .field("_ItemText", &M::_ItemText)
        .field("_ItemBtnStatus", &M::_ItemBtnStatus)
        .field("_IconMask", &M::_IconMask)
        .field("_CheckItem", &M::_CheckItem)
        .field("_CheckItemText", &M::_CheckItemText)
        .field("_CheckIcon", &M::_CheckIcon)
        .field("_LoadingOverLay", &M::_LoadingOverLay)
        .field("_FailureRequestPopup", &M::_FailureRequestPopup)
        .field("_UIBackGround", &M::_UIBackGround)
        .field("HelpPop01", &M::HelpPop01)
        .field("HelpPop02", &M::HelpPop02)
        .field("_PopupHedeManager", &M::_PopupHedeManager)
        .field("_TransitionTime", &M::_TransitionTime)
        .op("ItemSelect00", &M::ItemSelect00)
        .op("ItemSelect01", &M::ItemSelect01)
        .op("ItemSelect02", &M::ItemSelect02)
        .op("ItemSelect03", &M::ItemSelect03)
        .op("ItemSelect04", &M::ItemSelect04)
        .op("ItemSelect05", &M::ItemSelect05)
        .op("onPlaySortieCheck", &M::onPlaySortieCheck)
        .op("onStagePlayBotton", &M::onStagePlayBotton)
        .op("onSortieWithoutSaving", &M::onSortieWithoutSaving)
        .op("EnableHelpPop", &M::EnableHelpPop);
}

}  // namespace game
