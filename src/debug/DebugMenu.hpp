#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Dropdown.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/Rect.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/DebugFlags.hpp"

namespace game {

class InGameUIManager;

// The development overlay: a panel that pauses the game, shows the device save data, edits it,
// and offers cheats and shortcuts for testing the battle. Only development builds register it.
class DebugMenu : public engine::Component {
public:
    static inline bool& _DEBUGFLAG_PLAYERCOLLISION = DebugFlags::current().playerCollision;
    static inline bool& _DEBUGFLAG_SPECIALITEM_ID6 = DebugFlags::current().specialItemId6;
    static inline std::int32_t& _SPECIALITEM_ID6_NUM = DebugFlags::current().specialItemId6Num;
    static bool PlayCollisionStatus() { return _DEBUGFLAG_PLAYERCOLLISION; }
    static bool DebugFlagSpecialItem() { return _DEBUGFLAG_SPECIALITEM_ID6; }
    static std::int32_t SpecialItemNum() { return _SPECIALITEM_ID6_NUM; }

    bool EnableDebugMenu = true;
    std::string _StoreRevision = "0000";
    // Seconds into each stage's battle timeline where its boss comes in.
    float _BossJumpStage01 = 50, _BossJumpStage02 = 50, _BossJumpStage03 = 50;
    float _BossJumpStage04 = 50, _BossJumpStage05 = 50, _BossJumpStage06 = 50;
    engine::Handle _Root, _MenuPanel, _BackGround, _InGameScenePanel, _OutGameScenePanel;
    engine::Handle _FLAG_01_ON, _FLAG_02_ON;
    engine::ComponentHandle<engine::Button> _RestartButton;
    engine::ComponentHandle<engine::Text> _BuildVerNumber, _StoreRevisionNumber;
    engine::ComponentHandle<engine::InputField> _InputPt, _InputStageClearProgress;
    // Entry 0 leaves the choice to the game; entry v picks special item 6's effect v - 1, or the
    // next sortie's special item v + 3.
    engine::ComponentHandle<engine::Dropdown> _SpecialItemDropdown, _DropdownSpecialID;
    // Kept inside the part of the screen that nothing covers.
    engine::ComponentHandle<engine::RectTransform> _SafeAreaPanel;
    engine::ComponentHandle<engine::Text> _USER_NAME, _USER_ID, _POSSESSION_PT, _SHORTMOVIE_PLAYBACK, _STAGE_CLEARPROGRESS;
    // Entry k shows item, costume or stage k + 1.
    std::vector<engine::ComponentHandle<engine::Text>> _EQUIPMENT_ID, _DRESSUP_ID, _STAGE_PLAYCOUNT_ID, _STAGE_CLEARCOUNT_ID;

    void start() override;
    void update() override { UpdateSafeArea(); }

    void onOpenDebugButton();
    void onCloseDebugButton();
    void onDebugUpdatePossessionPt();
    void onDebugDeletePossessionPt();
    void onDebugStageClearProgressUpdate();
    void onDebugAllDeleteSaveData();
    void onDebugDeleteAllItem();
    void onDebugDeleteAllDressup();
    void OnDebudDeleteAllMyScore();
    void GetDeressupAll();
    void onEneDefeatMax();
    void onDeleteEneDefeatMax();
    void MutekiOn() { setInvincible(true); }
    void MutekiOff() { setInvincible(false); }
    void MaxShootGageOn() { setFreeShooting(true); }
    void MaxShootGageOff() { setFreeShooting(false); }
    void LifeUp();
    void LifeDown();
    void ItemTest01() { spawnTestItem(0); }
    void ItemTest02() { spawnTestItem(1); }
    void ItemTest03() { spawnTestItem(2); }
    void ItemTest04() { spawnTestItem(3); }
    void ItemTest05() { spawnTestItem(4); }
    void ItemTest06();
    void OnSpecialItemNumChange();
    void OnSpecialItemIDChange();
    void onJumpBossBattle();
    void onRestartInGameScene();
    void onTransitionTutorialScene();
    void UpdateSafeArea();

private:
    void showUserName();
    void showRevision();
    void spawnTestItem(std::int32_t id);
    void showSaveData();
    void showPoints();
    void setInvincible(bool on);
    void setFreeShooting(bool on);
    void showPanels(bool menu);
    InGameUIManager* ui() const;

    engine::Handle timelineHolder_;  // the battle's, found when the menu opens in it
    std::optional<engine::Rect> lastSafeArea_;
};

}  // namespace game
