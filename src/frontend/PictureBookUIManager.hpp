#pragma once
#include <array>
#include <string>
#include <vector>

#include "frontend/PictureBookEntry.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace game {

class AudioBgmManager;

// The picture book: the player-side characters and every enemy kind. An enemy's picture is
// uncovered once it was defeated, its profile opens after its unlock count of defeats. It reads
// the device's defeat counters and writes nothing.
class PictureBookUIManager : public engine::Component {
public:
    // The detail picture's state while no entry is open: still, in its place.
    static constexpr const char* kRestState = "Idle";

    std::array<engine::Handle, 3> _SetButton_On;
    std::array<engine::Handle, 3> _SetButton_Off;
    std::array<engine::Handle, 2> _ViewArea;
    std::array<engine::Handle, 12> _EneZakoLockObj;
    std::array<engine::Handle, 3> _EneBossLockObj;
    std::array<engine::Handle, 1> _EneRareLockObj;
    std::array<engine::ComponentHandle<engine::Image>, 12> _EneZakoPictureColor;
    std::array<engine::ComponentHandle<engine::Image>, 3> _EneBossPictureColor;
    std::array<engine::ComponentHandle<engine::Image>, 1> _EneRarePictureColor;
    engine::Handle _Popup;
    engine::Handle _StampObj;
    engine::Handle _SubjugationDetail;
    engine::Handle _Ene004ChildrenObj;
    engine::Handle _Ene008ChildrenObj;
    engine::Handle _Ene101ChildrenObj;
    engine::Handle _Ene103ChildrenObj;
    engine::Handle _Ene102ChildrenObj;
    engine::Handle _Ene301ChildrenObj;
    std::array<engine::Handle, 1> _DefeatMask;
    engine::ComponentHandle<engine::Image> _CharaImage;
    engine::ComponentHandle<engine::Text> _CharaNameText;
    engine::ComponentHandle<engine::Text> _DefeatText;
    engine::ComponentHandle<engine::Text> _DetailText;
    std::array<engine::ComponentHandle<engine::Text>, 1> _DescriptionText;
    // The detail picture's animation: "Ene" + entry number, "Player" + the worn costume.
    engine::ComponentHandle<engine::Animator> _CharaAnimator;
    std::array<engine::SpriteRef, 3> _CharaSprites;
    std::array<engine::SpriteRef, 12> _EneZakoSprites;
    std::array<engine::SpriteRef, 3> _EneBossSprites;
    std::array<engine::SpriteRef, 1> _EneRareSprites;
    // The first player-side entry wears the costume the player wears.
    std::array<engine::SpriteRef, 8> _PlayerCostumeSprites;
    // Names, profiles and unlock counts: the enemies by entry number, the player side in order.
    std::vector<PictureBookEntry> _EnemyEntries;
    std::array<PictureBookEntry, 3> _PlayerEntries;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;

    void start() override;

    void EneUnLock();
    void DisableAllTabs();
    void OnTabButton00();
    void OnTabButton01();
    void OnTabButton02();
    void OnEneButtonID001() { openEnemy("001"); }
    void OnEneButtonID002() { openEnemy("002"); }
    void OnEneButtonID003() { openEnemy("003"); }
    void OnEneButtonID004() { openEnemy("004"); }
    void OnEneButtonID005() { openEnemy("005"); }
    void OnEneButtonID006() { openEnemy("006"); }
    void OnEneButtonID007() { openEnemy("007"); }
    void OnEneButtonID008() { openEnemy("008"); }
    void OnEneButtonID009() { openEnemy("009"); }
    void OnEneButtonID010() { openEnemy("010"); }
    void OnEneButtonID011() { openEnemy("011"); }
    void OnEneButtonID012() { openEnemy("012"); }
    void OnEneButtonID101() { openEnemy("101"); }
    void OnEneButtonID102() { openEnemy("102"); }
    void OnEneButtonID103() { openEnemy("103"); }
    void OnEneButtonID301() { openEnemy("301"); }
    void OnPlayerButton00() { openPlayer(0); }
    void OnPlayerButton01() { openPlayer(1); }
    void OnPlayerButton02() { openPlayer(2); }
    void OnClosePopup();

    void ShowEneObj(const std::string& _EneID);
    void UnLockEnemyProfile(const std::string& enemyId, std::int32_t unlock);
    void ShowPlayerObj();

private:
    void openEnemy(const std::string& id);
    void openPlayer(int index);
    void playAnimation(const std::string& state);
    void hideExtras();
    const engine::SpriteRef* pictureOf(const std::string& id) const;
    engine::Handle* extraOf(const std::string& id);
    std::int32_t defeats(const std::string& id) const;
    void showEntry(const PictureBookEntry& entry, const engine::SpriteRef* picture);
};

}  // namespace game
