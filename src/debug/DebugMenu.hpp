#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/DebugFlags.hpp"

namespace game {

class InGameUIManager;

// The development overlay: a panel that pauses the game, shows the device save data, edits it,
// and offers cheats for testing the battle. Only development builds register it.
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
    engine::Handle _Root, _MenuPanel, _BackGround, _InGameScenePanel, _OutGameScenePanel;
    engine::Handle _FLAG_01_ON, _FLAG_02_ON;
    engine::ComponentHandle<engine::Button> _RestartButton;
    engine::ComponentHandle<engine::Text> _StoreRevisionNumber;
    engine::ComponentHandle<engine::InputField> _InputPt, _InputStageClearProgress;
    engine::ComponentHandle<engine::Text> _USER_NAME, _USER_ID, _POSSESSION_PT, _SHORTMOVIE_PLAYBACK, _STAGE_CLEARPROGRESS;
    // Entry k shows item, costume or stage k + 1.
    std::vector<engine::ComponentHandle<engine::Text>> _EQUIPMENT_ID, _DRESSUP_ID, _STAGE_PLAYCOUNT_ID, _STAGE_CLEARCOUNT_ID;

    void start() override;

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
    void onRestartInGameScene();
    void onTransitionTutorialScene();

private:
    void showSaveData();
    void showPoints();
    void setInvincible(bool on);
    void setFreeShooting(bool on);
    void showPanels(bool menu);
    InGameUIManager* ui() const;
};

}  // namespace game
