#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "state/SortieRecord.hpp"

namespace engine {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class AudioSeManager;
class StageReference;

// The stage select screen: the places of the map open by clear progress (only the first three
// can ever be chosen), rank letters from the best scores, and the chosen place's picture, texts,
// pointer and play button. Its stage index crosses into the item select, the short animation,
// the battle and the result screen as part of the sortie record.
class StageSelectManager : public engine::Component {
public:
    static constexpr int kPlaces = 6;
    static constexpr int kChoosablePlaces = 3;
    static constexpr const char* kPrompt = "惑星を選択してください";

    std::shared_ptr<const StageReference> _StageReference;
    std::vector<std::int32_t> _RANK_S;
    std::vector<std::int32_t> _RANK_A;
    std::vector<std::int32_t> _RANK_B;
    engine::ComponentHandle<engine::Image> _StageImage;
    engine::ComponentHandle<engine::Text> _StageName;
    engine::ComponentHandle<engine::Text> _Difficulty;
    engine::ComponentHandle<engine::Text> _Description;
    engine::Handle _PlayBtn;
    engine::Handle _PlayBtnMask;
    engine::Handle _StageSelectUI;
    engine::Handle _ComingSoonText;
    std::vector<engine::ComponentHandle<engine::Button>> _StageButton;
    std::vector<engine::ComponentHandle<engine::RectTransform>> _MovePoint;
    std::vector<engine::Handle> _StageArrow;
    std::vector<engine::ComponentHandle<engine::Text>> _RankText;

    // Stage index of the coming sortie, 0-based.
    static inline std::int32_t& _PlayGameStageNumber = SortieRecord::current().stageIndex;

    static std::int32_t PlayGameStageNumber() { return _PlayGameStageNumber; }
    // Adds to the stored index (the tutorial adds 99 to leave the stage range); a sum beyond
    // the range of the index is refused with a log line and leaves it as it was.
    static void PlayGameStageNumber(std::int32_t v);

    void start() override;

    void onStage00();
    void onStage01();
    void onStage02();
    void onStage03();
    void onStage04();
    void onStage05();

    void StageChange();
    void DisplayStageName();
    void ShowStageRank();

    // The rank text of a stored best score against the stage's limits (empty for no score).
    static std::string rankText(std::int32_t best, std::int32_t rankS, std::int32_t rankA, std::int32_t rankB);

    static void registerType();

private:
    void choose(std::int32_t place);

    engine::ComponentHandle<AudioSeManager> _AudioSeManager;
    engine::ComponentHandle<engine::RectTransform> _PointerPosition;
    engine::ComponentHandle<engine::Animator> _PointerAnimator;
};

}  // namespace game
