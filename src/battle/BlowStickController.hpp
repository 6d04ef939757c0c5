#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Call.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class AudioSeManager;

// The special-item button: it follows its target on screen and, once per sortie, starts the
// cut-in of the character in the costume it wears. The battle stands still until the cut-in's own
// effect resumes it and applies the item.
class BlowStickController : public engine::Component {
public:
    static constexpr double kAfterCutInSeconds = 1;
    static constexpr double kTapSeconds = 0.5;

    engine::Handle _TargetObj;
    std::vector<engine::TemplateRef> _CutInEffect;  // by costume number
    engine::ComponentHandle<AudioSeManager> _AudioSeManager;
    engine::RectTransform* _UiImage = nullptr;  // taken at start-up
    std::int32_t _PlaySortie02 = 0;
    bool _CutinStart_Flag = false;
    bool _UsedItem_Flag = true;
    // Run once the cut-in has done its work (the tutorial's special-item step ends here).
    std::vector<engine::Call> _CutInEnd;

    void start() override;
    void update() override;

    void onCutinButton();
    void OnTutorialCutinButton();
    void onDebugCutinButton();
    void StartTapTimeCount();
    void StartCutIn();
    // Takes the sortie's special item again: the debug battle chooses it after the button started.
    void takeSortieItem();

private:
    engine::Routine cutIn();
    engine::Routine tapWindow();
    const engine::TemplateRef* effectOfCostume() const;

    // From the press to the end of the cut-in: the tutorial's button stays tappable meanwhile.
    bool cutInRunning_ = false;
};

}  // namespace game
