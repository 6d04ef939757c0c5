#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Button;
class CuePlayer;
class Image;
class Text;
}  // namespace engine

namespace game {

// The options popup: the player's status with the costume choice, the account id with a copy
// button, the music and sound volume steps, and the maker's and staff's pages. Every change acts
// at once and is saved; there is nothing to confirm.
class OptionPopupController : public engine::Component {
public:
    static constexpr int kTabs = 5;
    static constexpr int kCostumes = 8;
    static constexpr int kLevels = 5;

    engine::Handle _Root;
    std::array<engine::Handle, kTabs> _ShowList;
    std::array<engine::Handle, kTabs> _HideList;
    std::array<engine::ComponentHandle<engine::Text>, 2> _UserStatus;
    std::array<engine::ComponentHandle<engine::Text>, 6> _ItemText;
    std::array<engine::ComponentHandle<engine::Button>, kCostumes> _DressupButton;
    std::array<engine::ComponentHandle<engine::Image>, kCostumes> _DressupColor;
    std::array<engine::SpriteRef, kCostumes> _ActiveDressupArt;
    engine::ComponentHandle<engine::Text> _UserIDStatus;
    std::array<engine::Handle, kLevels> _AudioLevelGage_Bgm;
    std::array<engine::Handle, kLevels> _AudioLevelGage_Se;
    // [0] music up, [1] music down, [2] sound up, [3] sound down.
    std::array<engine::ComponentHandle<engine::Button>, 4> _AudioLevelUI;

    void start() override;

    void onOpenPopup();
    void onClosePopup();
    void ShowTabList(int _TabListID);
    void onTabList00();
    void onTabList01();
    void onTabList02();
    void onTabList03();
    void onTabList04();
    void onTabList05();
    void OnUserIdToClipboard();
    void onChangeDressup00() { ChangeDressup(0); }
    void onChangeDressup01() { ChangeDressup(1); }
    void onChangeDressup02() { ChangeDressup(2); }
    void onChangeDressup03() { ChangeDressup(3); }
    void onChangeDressup04() { ChangeDressup(4); }
    void onChangeDressup05() { ChangeDressup(5); }
    void onChangeDressup06() { ChangeDressup(6); }
    void onChangeDressup07() { ChangeDressup(7); }
    void ChangeDressup(int _DressupButtonID);
    void DefaultAudioLevel();
    void onBgmLevelUp();
    void onBgmLevelDown();
    void onSeLevelUp();
    void onSeLevelDown();
    void onOpenBrowse() { open("contact"); }
    void onOpenStaff01() { open("staff1"); }
    void onOpenStaff02() { open("staff2"); }
    void onOpenStaff03() { open("staff3"); }
    void onOpenStaff04() { open("staff4"); }

    // A volume step's category volume: s × 0.2.
    static float volumeOf(std::int32_t step) { return static_cast<float>(step) * 0.2f; }

private:
    void common();
    void showStatus();
    void tint(int button, bool worn);
    void open(const std::string& page);

    engine::CuePlayer* _AudioPlayer = nullptr;
};

}  // namespace game
