#pragma once
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class BlackFadeManager;
class InGameUIManager;

// The driver of the development battle scene: freezes the scene behind a panel of three number
// fields (boss, equipment item, special item), starts a fight with that boss and those items when
// the panel is confirmed, and loads the scene again when the fight is over.
class DebugBattleInitializer : public engine::Component {
public:
    engine::Handle _SelectBebugBattle;
    engine::Handle _NotInputText;
    engine::ComponentHandle<engine::InputField> _SelectEneID, _SelectItemID_01, _SelectItemID_02;
    engine::ComponentHandle<engine::Text> _TimeCount;
    engine::ComponentHandle<BlackFadeManager> _BlackFadeManager;
    engine::ComponentHandle<InGameUIManager> _InGameUIManager;
    std::vector<engine::TemplateRef> _BossEnemy;

    void onCreate() override;
    void start() override;

    void StageInitializer();
    void EndBossBattle();

private:
    static constexpr const char* kPlayerObject = "Shooting_Player";
    static constexpr const char* kSpecialItemSlot = "Canvas_InGame/SpecialSlot";

    void takeChosenItems();
    engine::Routine showPanel();
    engine::Routine InGameEnd();
};

}  // namespace game
