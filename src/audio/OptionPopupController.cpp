/*
 * Runs the options popup from its button handlers, with the save as the only store of settings. A
 * tab handler plays the common sound, switches pages through ShowTabList() and, where the page has
 * live content, fills it from the save. Volume handlers change the saved step and then call
 * DefaultAudioLevel(), which redraws the marks and passes the volumes to the audio engine. Costume
 * handlers save the choice and repaint only the button backgrounds. Interface handles that resolve
 * to nothing are skipped.
 */
#include "audio/OptionPopupController.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/Clipboard.hpp"
#include "platform/services/UrlOpener.hpp"
#include "platform/services/WebAddresses.hpp"
#include "state/PointsText.hpp"
#include "state/SaveData.hpp"

namespace game {
namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGrey{0.4f, 0.4f, 0.4f, 1};

void show(const engine::Handle& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

void setText(const engine::ComponentHandle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->setText(value);
}

// One volume: its marks, its category and its two buttons, by a step 0…5.
bool showLevel(engine::World& world, const std::array<engine::Handle, OptionPopupController::kLevels>& marks,
               const char* category, std::int32_t step, engine::Button* up, engine::Button* down) {
    // Step 3 lights marks 0, 1 and 2. The marks are drawn before the range check, so a step of 7
    // lights all five while the volume and buttons stay untouched.
    for (std::size_t i = 0; i < marks.size(); ++i) show(marks[i], static_cast<std::int32_t>(i) < step);
    if (step < 0 || step > OptionPopupController::kLevels) return false;
    if (auto* audio = world.service<engine::AudioEngine>()) audio->setCategoryVolume(category, OptionPopupController::volumeOf(step));
    // The ends of the range lock their own button: at 5 only down can be pressed, at 0 only up.
    if (up) up->interactable = step < OptionPopupController::kLevels;
    if (down) down->interactable = step > 0;
    return true;
}

}  // namespace

void OptionPopupController::start() { _AudioPlayer = get<engine::CuePlayer>(); }

void OptionPopupController::onOpenPopup() {
    common();
    show(_Root, true);
    // Uses the silent tab handler, because common() has just played the sound and onTabList01()
    // would play it a second time.
    onTabList00();
}

void OptionPopupController::onClosePopup() {
    if (_AudioPlayer) _AudioPlayer->play("SE_UI_Cancel");
    show(_Root, false);
}

void OptionPopupController::common() {
    // A handler can run before start() has fetched the player, so the lookup is repeated here
    // while the pointer is null.
    if (!_AudioPlayer) _AudioPlayer = get<engine::CuePlayer>();
    if (_AudioPlayer) _AudioPlayer->play("SE_UI_Common");
}

// Each tab has one object for its open state and one for its closed state. With tab 2,
// _ShowList[2] and the other four _HideList entries are active.
void OptionPopupController::ShowTabList(int tab) {
    for (int i = 0; i < kTabs; ++i) {
        show(_ShowList[static_cast<std::size_t>(i)], i == tab);
        show(_HideList[static_cast<std::size_t>(i)], i != tab);
    }
}

void OptionPopupController::onTabList00() {
    ShowTabList(0);
    showStatus();
}

void OptionPopupController::onTabList01() {
    common();
    onTabList00();
}

void OptionPopupController::onTabList02() {
    common();
    ShowTabList(1);
    setText(_UserIDStatus, SaveData::of(world()).userId().get());
}

void OptionPopupController::onTabList03() {
    common();
    ShowTabList(2);
    // Opening this page also applies the saved volumes again, since drawing and applying share one
    // path.
    DefaultAudioLevel();
}

void OptionPopupController::onTabList04() {
    common();
    ShowTabList(3);
}

void OptionPopupController::onTabList05() {
    common();
    ShowTabList(4);
}

void OptionPopupController::showStatus() {
    const SaveData save = SaveData::of(world());
    setText(_UserStatus[0], save.userName().get());
    const std::int32_t points = save.possessionPoints().get();
    setText(_UserStatus[1], PointsText::points(points) + " pt");
    // The save numbers items from 1 and the array from 0, so _ItemText[0] shows item 1 and
    // _ItemText[5] shows item 6.
    for (std::size_t i = 0; i < _ItemText.size(); ++i) setText(_ItemText[i], PointsText::count(save.itemCount(static_cast<int>(i) + 1).get()));
    const std::int32_t worn = save.activeDressup().get();
    for (int i = 0; i < kCostumes; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Costume 0 is usable without an ownership entry; the others need a saved value of exactly
        // 1.
        const bool usable = i == 0 || save.dressupOwned(i).get() == 1;
        if (engine::Button* b = _DressupButton[k].get()) b->interactable = usable;
        if (engine::Image* picture = _DressupColor[k].get()) {
            picture->sprite = usable ? _ActiveDressupArt[k] : engine::SpriteRef{};
            picture->color = usable ? kWhite : kGrey;
        }
        tint(i, i == worn);
    }
}

// Paints the Image on the button's own object, which is separate from the costume picture in
// _DressupColor.
void OptionPopupController::tint(int button, bool worn) {
    if (engine::Button* b = _DressupButton[static_cast<std::size_t>(button)].get())
        if (auto* background = b->get<engine::Image>()) background->color = worn ? kRed : kWhite;
}

void OptionPopupController::ChangeDressup(int i) {
    if (i < 0 || i >= kCostumes) return;
    SaveInt worn = SaveData::of(world()).activeDressup();
    // Pressing the worn costume takes it off and falls back to costume 0. With 3 worn, pressing 3
    // saves 0 and turns button 3 white; pressing 5 instead clears every button, saves 5 and turns
    // button 5 red.
    if (i == worn.get()) {
        worn.set(0);
        tint(i, false);
    } else {
        for (int b = 0; b < kCostumes; ++b) tint(b, false);
        worn.set(i);
        tint(i, true);
    }
    // Taking a costume off leaves no button red, so the default one is marked here. This also
    // restores button 0 when it is pressed while already worn.
    if (worn.get() == 0) tint(0, true);
}

void OptionPopupController::DefaultAudioLevel() {
    const SaveData save = SaveData::of(world());
    // A music step outside 0 to 5 ends the update here, before the sound marks and volume are
    // touched.
    if (!showLevel(world(), _AudioLevelGage_Bgm, "BGM", save.bgmLevel().get(), _AudioLevelUI[0].get(), _AudioLevelUI[1].get()))
        return;
    showLevel(world(), _AudioLevelGage_Se, "SE", save.seLevel().get(), _AudioLevelUI[2].get(), _AudioLevelUI[3].get());
}

void OptionPopupController::onBgmLevelUp() {
    SaveInt level = SaveData::of(world()).bgmLevel();
    // Level 4 still rises to 5; at 5 the press changes nothing, so the saved step cannot climb
    // past the last mark.
    if (level.get() <= kLevels - 1) {
        level.add(1);
        DefaultAudioLevel();
    }
}

void OptionPopupController::onBgmLevelDown() {
    SaveInt level = SaveData::of(world()).bgmLevel();
    // Level 1 still drops to 0, which is silence; at 0 the press is ignored.
    if (level.get() > 0) {
        level.add(-1);
        DefaultAudioLevel();
    }
}

void OptionPopupController::onSeLevelUp() {
    SaveInt level = SaveData::of(world()).seLevel();
    if (level.get() <= kLevels - 1) {
        level.add(1);
        DefaultAudioLevel();
    }
}

void OptionPopupController::onSeLevelDown() {
    SaveInt level = SaveData::of(world()).seLevel();
    if (level.get() > 0) {
        level.add(-1);
        DefaultAudioLevel();
    }
}

void OptionPopupController::OnUserIdToClipboard() {
    common();
    if (auto* clipboard = world().service<services::Clipboard>()) clipboard->setText(SaveData::of(world()).userId().get());
}

void OptionPopupController::open(const std::string& page) {
    common();
    const auto* web = world().service<services::WebAddresses>();
    auto* opener = world().service<services::UrlOpener>();
    const std::string address = web ? web->address(page) : std::string();
    // A missing address service also yields an empty address, so this one test covers that case, a
    // page with no address and a missing opener.
    if (address.empty() || !opener) {
        engine::Log::error("オプション: 「" + page + "」のページが設定されていません");
        return;
    }
    opener->open(address);
}

}  // namespace game
