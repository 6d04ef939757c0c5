/*
 * Shows the picture book from the device's defeat counters. On start it plays the music, opens the
 * first tab and uncovers the enemies already defeated. A list button then hands a fixed entry
 * number to openEnemy or a position to openPlayer; these show the popup, clear what the previous
 * entry left on, and fill in name, text, picture and animation. List and popup read the same
 * counters, keyed by "DEFEAT_ENE" and the three-digit entry number.
 */
#include "frontend/PictureBookUIManager.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "frontend/RequestPopups.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/SaveData.hpp"

namespace game {
namespace {

const engine::Color kUnlocked{1, 1, 1, 1};

void setText(const engine::ComponentHandle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->setText(value);
}

// One group of the list: its key prefix ("DEFEAT_ENE0" + two digits), its covers and pictures.
template <std::size_t N>
void unlockGroup(const SaveData& save, const char* prefix, std::array<engine::Handle, N>& locks,
                 std::array<engine::ComponentHandle<engine::Image>, N>& pictures) {
    // Covers are only taken away here, so they must start out shown. With the prefix
    // "DEFEAT_ENE0", k = 7 reads "DEFEAT_ENE007" and uses slot 6.
    for (std::size_t k = 1; k <= N; ++k) {
        const std::string digits = (k < 10 ? "0" : "") + std::to_string(k);
        if (save.store().getInt(std::string(prefix) + digits) <= 0) continue;
        RequestPopups::show(locks[k - 1], false);
        if (engine::Image* picture = pictures[k - 1].get()) picture->color = kUnlocked;
    }
}

}  // namespace

void PictureBookUIManager::start() {
    if (AudioBgmManager* music = musicManager(_AudioBgmManager)) music->PlayOutPictureBookBgm();
    OnTabButton00();
    EneUnLock();
}

void PictureBookUIManager::EneUnLock() {
    const SaveData save = SaveData::of(world());
    // The last character of each prefix is the hundreds digit of the entry number: 0 for 001 to
    // 012, 1 for 101 to 103, 3 for 301.
    unlockGroup(save, "DEFEAT_ENE0", _EneZakoLockObj, _EneZakoPictureColor);
    unlockGroup(save, "DEFEAT_ENE1", _EneBossLockObj, _EneBossPictureColor);
    unlockGroup(save, "DEFEAT_ENE3", _EneRareLockObj, _EneRarePictureColor);
}

void PictureBookUIManager::DisableAllTabs() {
    for (std::size_t i = 0; i < 3; ++i) {
        RequestPopups::show(_SetButton_On[i], false);
        // The third tab's "off" button stays hidden whichever tab is open.
        RequestPopups::show(_SetButton_Off[i], i != 2);
    }
    for (const engine::Handle& area : _ViewArea) RequestPopups::show(area, false);
}

// Each tab handler clears everything first and then turns on its own parts; the reverse order
// would leave the tab blank.
void PictureBookUIManager::OnTabButton00() {
    DisableAllTabs();
    RequestPopups::show(_SetButton_On[0], true);
    RequestPopups::show(_SetButton_Off[0], false);
    RequestPopups::show(_ViewArea[0], true);
}

void PictureBookUIManager::OnTabButton01() {
    DisableAllTabs();
    RequestPopups::show(_SetButton_On[1], true);
    RequestPopups::show(_SetButton_Off[1], false);
    RequestPopups::show(_ViewArea[1], true);
}

void PictureBookUIManager::OnTabButton02() {
    DisableAllTabs();
    RequestPopups::show(_SetButton_On[2], true);
    // Three tabs share two view areas: this one shows the same area as the second tab, and index 2
    // would run past the array.
    RequestPopups::show(_ViewArea[1], true);
}

std::int32_t PictureBookUIManager::defeats(const std::string& id) const {
    return SaveData::of(world()).store().getInt("DEFEAT_ENE" + id);
}

const engine::SpriteRef* PictureBookUIManager::pictureOf(const std::string& id) const {
    // stoi reads base ten, so "008" gives 8; it throws on text that doesn't start with a number.
    const int n = std::stoi(id);
    if (n >= 1 && n <= 12) return &_EneZakoSprites[static_cast<std::size_t>(n - 1)];
    if (n >= 101 && n <= 103) return &_EneBossSprites[static_cast<std::size_t>(n - 101)];
    if (n == 301) return &_EneRareSprites[0];
    return nullptr;
}

// An entry added here must also go into hideExtras, or its extra object stays on over the next
// entry.
engine::Handle* PictureBookUIManager::extraOf(const std::string& id) {
    if (id == "004") return &_Ene004ChildrenObj;
    if (id == "008") return &_Ene008ChildrenObj;
    if (id == "101") return &_Ene101ChildrenObj;
    if (id == "102") return &_Ene102ChildrenObj;
    if (id == "103") return &_Ene103ChildrenObj;
    if (id == "301") return &_Ene301ChildrenObj;
    return nullptr;
}

void PictureBookUIManager::hideExtras() {
    for (const engine::Handle* extra : {&_Ene004ChildrenObj, &_Ene008ChildrenObj, &_Ene101ChildrenObj, &_Ene103ChildrenObj,
                                        &_Ene102ChildrenObj, &_Ene301ChildrenObj})
        RequestPopups::show(*extra, false);
}

// Puts the popup into its locked state: mask on, stamp off. UnLockEnemyProfile has to run
// afterwards to lift it.
void PictureBookUIManager::ShowEneObj(const std::string& id) {
    hideExtras();
    RequestPopups::show(_SubjugationDetail, true);
    RequestPopups::show(_DefeatMask[0], true);
    RequestPopups::show(_StampObj, false);
    playAnimation("Ene" + id);
    setText(_DefeatText, std::to_string(defeats(id)));
}

void PictureBookUIManager::playAnimation(const std::string& state) {
    if (engine::Animator* animator = _CharaAnimator.get()) animator->play(state);
}

void PictureBookUIManager::UnLockEnemyProfile(const std::string& id, std::int32_t unlock) {
    setText(_DetailText, std::to_string(unlock) + "体捕食で開放");
    // With an unlock count of 150, 149 defeats keep the mask and 150 remove it.
    if (defeats(id) < unlock) return;
    RequestPopups::show(_DefeatMask[0], false);
    RequestPopups::show(_StampObj, true);
}

// The player side has no defeat count to reach, so the mask comes off at once.
void PictureBookUIManager::ShowPlayerObj() {
    hideExtras();
    RequestPopups::show(_StampObj, false);
    RequestPopups::show(_SubjugationDetail, false);
    RequestPopups::show(_DefeatMask[0], false);
}

void PictureBookUIManager::showEntry(const PictureBookEntry& entry, const engine::SpriteRef* picture) {
    setText(_CharaNameText, entry.name);
    setText(_DescriptionText[0], entry.description);
    // Without a picture the image keeps the sprite of the entry shown before.
    if (engine::Image* image = _CharaImage.get())
        if (picture) image->sprite = *picture;
}

void PictureBookUIManager::openEnemy(const std::string& id) {
    const PictureBookEntry* entry = nullptr;
    // The search runs to the end, so of two entries with the same number the later one is used.
    for (const PictureBookEntry& e : _EnemyEntries)
        if (e.id == id) entry = &e;
    // An unknown number returns before the popup is touched.
    if (!entry) {
        engine::Log::error("図鑑に No." + id + " の項目がありません");
        return;
    }
    RequestPopups::show(_Popup, true);
    // This hides every extra object and masks the profile, so it must precede both the unlock
    // check and showing this entry's own extra.
    ShowEneObj(id);
    UnLockEnemyProfile(id, entry->unlock);
    showEntry(*entry, pictureOf(id));
    if (engine::Handle* extra = extraOf(id)) RequestPopups::show(*extra, true);
}

void PictureBookUIManager::openPlayer(int index) {
    RequestPopups::show(_Popup, true);
    ShowPlayerObj();
    // The index must be 0 to 2, the range of both player-side arrays.
    const auto i = static_cast<std::size_t>(index);
    const engine::SpriteRef* picture = &_CharaSprites[i];
    // The player's own character shows the costume worn now.
    const std::int32_t costume = SaveData::of(world()).activeDressup().get();
    // A costume outside the eight slots, or a slot whose sprite has no name, falls back to the
    // character's standard sprite.
    if (index == 0 && costume >= 0 && costume < static_cast<std::int32_t>(_PlayerCostumeSprites.size()) &&
        !_PlayerCostumeSprites[static_cast<std::size_t>(costume)].name.empty())
        picture = &_PlayerCostumeSprites[static_cast<std::size_t>(costume)];
    showEntry(_PlayerEntries[i], picture);
    // Costume 3 plays "Player03". The other two characters start no animation and stay in the
    // state OnClosePopup left.
    if (index == 0) playAnimation("Player" + std::string(costume < 10 ? "0" : "") + std::to_string(costume));
}

void PictureBookUIManager::OnClosePopup() {
    // Without this reset, a player-side entry with no animation of its own would open in the last
    // enemy's state.
    playAnimation(kRestState);
    RequestPopups::show(_Popup, false);
}

}  // namespace game
