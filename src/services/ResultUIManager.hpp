#pragma once
#include <array>
#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "frontend/RequestPopups.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/services/AdResult.hpp"
#include "state/FrontendFlags.hpp"
#include "state/SortieRecord.hpp"

namespace engine {
class Button;
class CuePlayer;
class Image;
class Text;
}  // namespace engine

namespace game {

class AudioSeManager;
class Stage;
class StageReference;

// The result screen. It tallies the sortie in timed steps (time, perfect, no-damage and time
// bonuses, the final score, the rank), pays the points for the defeats, offers a rewarded video
// for the same points again, and on going on stores the clear and the best scores and sends them
// to the backend with the stage's leaderboard statistic. Its statics name the per-battle defeat
// counts of the sortie record, which the battle fills and the result tallies. The DefeatCountEne… accessors add the value given to their
// entry; the readers return it.
class ResultUIManager : public engine::Component {
public:
    // Indexed by enemy number: 1…12 ordinary enemies, 101…105 bosses, 201, 301 the DJ enemy.
    static inline std::array<std::int32_t, SortieRecord::kDefeatEntries>& _InGame_DefeatCount =
        SortieRecord::current().defeats;
    // The final score of the last result, for sharing it.
    static inline std::int32_t& _ResultScore = FrontendFlags::current().resultScore;

    // Writes v into every entry (the battle passes 0 when it starts).
    static void InitializeDefeatCount(std::int32_t v) { _InGame_DefeatCount.fill(v); }
    // The entry of an enemy number; 0 outside the array.
    static std::int32_t DefeatCount(int enemyNumber) { return SortieRecord::current().defeatCount(enemyNumber); }
    // Adds v to the entry of an enemy number; a number outside the array is logged and ignored.
    static void AddDefeatCount(int enemyNumber, std::int32_t v) { SortieRecord::current().addDefeats(enemyNumber, v); }

    static std::int32_t DefeatCountEne001() { return DefeatCount(1); }
    static void DefeatCountEne001(std::int32_t v) { AddDefeatCount(1, v); }
    static std::int32_t DefeatCountEne002() { return DefeatCount(2); }
    static void DefeatCountEne002(std::int32_t v) { AddDefeatCount(2, v); }
    static std::int32_t DefeatCountEne003() { return DefeatCount(3); }
    static void DefeatCountEne003(std::int32_t v) { AddDefeatCount(3, v); }
    static std::int32_t DefeatCountEne004() { return DefeatCount(4); }
    static void DefeatCountEne004(std::int32_t v) { AddDefeatCount(4, v); }
    static std::int32_t DefeatCountEne005() { return DefeatCount(5); }
    static void DefeatCountEne005(std::int32_t v) { AddDefeatCount(5, v); }
    static std::int32_t DefeatCountEne006() { return DefeatCount(6); }
    static void DefeatCountEne006(std::int32_t v) { AddDefeatCount(6, v); }
    static std::int32_t DefeatCountEne007() { return DefeatCount(7); }
    static void DefeatCountEne007(std::int32_t v) { AddDefeatCount(7, v); }
    static std::int32_t DefeatCountEne008() { return DefeatCount(8); }
    static void DefeatCountEne008(std::int32_t v) { AddDefeatCount(8, v); }
    static std::int32_t DefeatCountEne009() { return DefeatCount(9); }
    static void DefeatCountEne009(std::int32_t v) { AddDefeatCount(9, v); }
    static std::int32_t DefeatCountEne010() { return DefeatCount(10); }
    static void DefeatCountEne010(std::int32_t v) { AddDefeatCount(10, v); }
    static std::int32_t DefeatCountEne011() { return DefeatCount(11); }
    static void DefeatCountEne011(std::int32_t v) { AddDefeatCount(11, v); }
    static std::int32_t DefeatCountEne012() { return DefeatCount(12); }
    static void DefeatCountEne012(std::int32_t v) { AddDefeatCount(12, v); }
    static std::int32_t DefeatCountEne101() { return DefeatCount(101); }
    static void DefeatCountEne101(std::int32_t v) { AddDefeatCount(101, v); }
    static std::int32_t DefeatCountEne102() { return DefeatCount(102); }
    static void DefeatCountEne102(std::int32_t v) { AddDefeatCount(102, v); }
    static std::int32_t DefeatCountEne103() { return DefeatCount(103); }
    static void DefeatCountEne103(std::int32_t v) { AddDefeatCount(103, v); }
    static std::int32_t DefeatCountEne104() { return DefeatCount(104); }
    static void DefeatCountEne104(std::int32_t v) { AddDefeatCount(104, v); }
    static std::int32_t DefeatCountEne105() { return DefeatCount(105); }
    static void DefeatCountEne105(std::int32_t v) { AddDefeatCount(105, v); }
    static std::int32_t DefeatCountEne201() { return DefeatCount(201); }
    static void DefeatCountEne201(std::int32_t v) { AddDefeatCount(201, v); }
    static std::int32_t DefeatCountEne301() { return DefeatCount(301); }
    static void DefeatCountEne301(std::int32_t v) { AddDefeatCount(301, v); }

    // Scene objects. Pages: [0] the score page, [1] the page after a successful save, [2] the
    // bonus-ad offer, [3] the bonus-granted notice.
    std::shared_ptr<const StageReference> stageReference;
    std::vector<engine::Handle> _ResultPopup;
    engine::Handle _FailureRequestPopup;
    engine::Handle _LoadingOverLay;
    engine::Handle _UIBackGround;
    engine::Handle _AdsFailed;
    engine::Handle _PearfectBonusRoot;
    engine::Handle _NoDamageBonusRoot;
    engine::Handle _NewRecord;
    engine::Handle _ScoreRank;
    engine::Handle _ShareBtnRoot;
    engine::ComponentHandle<engine::Button> _NextButton;
    engine::ComponentHandle<engine::Text> _TimeText;
    engine::ComponentHandle<engine::Text> _TargetPointText;
    engine::ComponentHandle<engine::Text> _PearfectBonusText;
    engine::ComponentHandle<engine::Text> _NoDamageBonusText;
    engine::ComponentHandle<engine::Text> _TimeBonusText;
    engine::ComponentHandle<engine::Text> _ScoreNumText;
    engine::ComponentHandle<engine::Text> _ScoreRankText;
    engine::ComponentHandle<engine::Text> _GetPT;
    engine::ComponentHandle<engine::Text> _PiyoLetterPoint;
    // One per enemy of the stage list, in list order.
    std::vector<engine::ComponentHandle<engine::Text>> _EnemyDefeatCount;
    std::vector<engine::ComponentHandle<engine::Image>> _EnemyResultImages;
    std::vector<engine::Handle> _EnemyResultSubObj;
    // [0] the equipment item, [1] the special item; _SortieItem[k - 1] is item k's icon.
    std::vector<engine::ComponentHandle<engine::Image>> _DisplayItem;
    std::vector<engine::SpriteRef> _SortieItem;
    // The costume pictures: the cut-in picture and the standing figure, one per costume id.
    engine::ComponentHandle<engine::Image> _CutinArDressup;
    std::vector<engine::SpriteRef> CutinImage;
    engine::ComponentHandle<engine::Image> _PlayerAnimation;
    std::vector<engine::SpriteRef> _PlayerSprites;
    engine::Handle _LetterPiyoObj;
    engine::ComponentHandle<AudioSeManager> _AudioSeManager;

    float _CountAnimationWaitTime = 0.75f;
    bool _TextAnimaton_Flag_All = true;
    bool _TextAnimaton_Flag_01 = true;  // perfect bonus still flickering
    bool _TextAnimaton_Flag_02 = true;  // no-damage bonus
    bool _TextAnimaton_Flag_03 = true;  // time bonus
    // Development settings: shift the stage index by _DebugStageID; always show the letter bird.
    bool _SelectStageID = false;
    std::int32_t _DebugStageID = 0;
    bool _ShowPresentPiyo = false;

    static std::int32_t ResultScore() { return _ResultScore; }

    void onCreate() override;
    void update() override;

    void onSkipCountAnimation();
    void onNextResult();
    // After a failed save: sends the clear to the backend again (the device already has it); the
    // next button does the same once the failure popup is closed.
    void onRetrySave();
    void onCloseFailurePopup();
    void ShowNextResult();
    void onShowRewordPopup();
    void onCloseRewordPopup();
    void ShowResultMovieAd();
    void onCloseFixedRewordPopup();
    void onCloseAdsFailed();

    bool skipped() const { return skip_; }
    bool tallyDone() const { return tallyDone_; }
    std::int32_t pointsEarned() const { return _GetPiyotama; }

private:
    const Stage* stage() const;
    void readSortie();
    void showItems();
    void showCostume();
    void showEnemies();
    void flicker();
    engine::Routine tally();
    void revealBonus(const engine::Handle& root, engine::ComponentHandle<engine::Text>& text, std::int32_t bonus);
    void save();
    void sendSave();
    void writeSaved();
    void saveFailed(const std::string& report);
    void adFinished(services::AdResult result);
    void playCue(const char* cue);
    void seUi(void (AudioSeManager::*sound)());
    RequestPopups popups() const { return {_LoadingOverLay, _UIBackGround, _FailureRequestPopup}; }

    std::int32_t stageIndex_ = 0;
    std::int32_t battleScore_ = 0;
    std::int32_t hitsTaken_ = 0;
    std::int32_t equipment_ = 0;
    std::int32_t special_ = 0;
    float playTime_ = 0;
    std::int32_t totalDefeats_ = 0;
    std::int32_t _GetPiyotama = 0;
    bool skip_ = false;
    bool tallyDone_ = false;
    bool deviceSaved_ = false;
    bool sending_ = false;
    engine::CuePlayer* cues_ = nullptr;
};

}  // namespace game
