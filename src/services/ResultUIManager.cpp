/*
 * Runs the result screen for the sortie held in SortieRecord. onCreate copies the record, shows
 * items, costume and enemies, pays the points and starts tally, a routine that settles one
 * flickering number after another and ends by enabling the next button. Pressing on stores the
 * clear on the device once, then sends it to the backend as login, user data and ranking
 * statistic; a failed login or user data write can be retried. A finished rewarded video pays the
 * sortie's points a second time. stageIndex_ counts from 0, while score keys and board names count
 * from 1.
 */
#include "services/ResultUIManager.hpp"

#include <stdexcept>

#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/backend/Backend.hpp"
#include "services/PopIn.hpp"
#include "services/ResultTally.hpp"
#include "services/RewardedVideo.hpp"
#include "state/NumberText.hpp"
#include "state/RankLetter.hpp"
#include "state/SaveData.hpp"
#include "state/StageReference.hpp"

namespace game {
namespace {

// Even with the 1 that flicker adds, the bound is 9999999, so a drawn number fits the seven digits
// of the score texts.
constexpr std::int32_t kFlickerMax = 9'999'998;
// The next button rises this far into its place as it fades in.
constexpr float kNextButtonDrop = -30.0f;

void setText(engine::ComponentHandle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->setText(value);
}

std::string sevenDigits(std::int64_t v) { return NumberText::zeroPadded(v, 7); }

}  // namespace

// Null when there is no stage list or the index lies outside it. showEnemies and tally dereference
// the result unchecked, so they may only run after onCreate has tested it.
const Stage* ResultUIManager::stage() const {
    if (!stageReference) return nullptr;
    const auto& stages = stageReference->Stages();
    if (stageIndex_ < 0 || stageIndex_ >= static_cast<std::int32_t>(stages.size())) return nullptr;
    return &stages[static_cast<std::size_t>(stageIndex_)];
}

// The sortie record as the battle left it.
void ResultUIManager::readSortie() {
    SortieRecord& sortie = SortieRecord::current();
    // sortie is a reference, so the debug offset goes into the shared record and not just into
    // this screen's copy.
    if (_SelectStageID) sortie.stageIndex += _DebugStageID;
    stageIndex_ = sortie.stageIndex;
    battleScore_ = sortie.score;
    playTime_ = sortie.fixedPlayTime;
    hitsTaken_ = sortie.damageCount;
    equipment_ = sortie.equipmentItem;
    special_ = sortie.specialItem;
}

void ResultUIManager::onCreate() {
    // Fetched before anything else, because playCue stays silent while cues_ is null.
    cues_ = get<engine::CuePlayer>();
    readSortie();
    _ResultScore = 0;
    // Without a stage nothing below can be worked out; save makes the same test, so such a sortie
    // is not stored either.
    if (!stage()) {
        engine::Log::error("リザルト: ステージ番号 " + std::to_string(stageIndex_) + " のステージがありません");
        return;
    }
    // These parts start hidden and come up later: the bonuses, record mark and share button in
    // tally, the letter by the draw further down.
    for (const engine::Handle* part : {&_ShareBtnRoot, &_NewRecord, &_PearfectBonusRoot, &_NoDamageBonusRoot, &_LetterPiyoObj})
        RequestPopups::show(*part, false);
    setText(_ScoreRankText, "");
    if (engine::Button* next = _NextButton.get()) {
        // The button stays dead until the last step of tally, which keeps save from running before
        // _ResultScore is final. Alpha 0 and the lowered position are the starting values of the
        // closing tweens.
        next->interactable = false;
        if (auto* group = next->get<engine::CanvasGroup>()) group->alpha = 0;
        if (auto* rect = next->get<engine::RectTransform>()) rect->anchoredPosition = {0, kNextButtonDrop};
    }
    if (auto* analytics = world().service<services::Analytics>())
        analytics->levelComplete("stage" + std::to_string(stageIndex_ + 1));
    playCue("SE_Out_ScoreCount");
    playCue("SE_Out_ResultAnimation_01");
    showItems();
    // Started before showEnemies has summed the defeats; this works because tally reads
    // totalDefeats_ only after its first wait.
    startRoutine(tally());
    showCostume();
    // The flag forces the letter to show; otherwise it appears only when the draw gives 0.
    if (_ShowPresentPiyo || world().random().range(0, 3) == 0) RequestPopups::show(_LetterPiyoObj, true);
    showEnemies();
}

void ResultUIManager::showItems() {
    const auto icon = [this](std::size_t slot, std::int32_t item, std::int32_t first) {
        // Each slot accepts three consecutive item numbers: 1 to 3 for the equipment, 4 to 6 for
        // the special item. A number outside them, such as 0, leaves the slot's picture alone, and
        // since first is at least 1, item - 1 below cannot go negative.
        if (slot >= _DisplayItem.size() || item < first || item > first + 2) return;
        if (static_cast<std::size_t>(item) > _SortieItem.size()) return;
        if (engine::Image* image = _DisplayItem[slot].get()) image->sprite = _SortieItem[static_cast<std::size_t>(item - 1)];
    };
    // Special item 5, for example, puts _SortieItem[4] into slot 1.
    icon(0, equipment_, 1);
    icon(1, special_, 4);
}

// One costume index selects from both sprite lists; a list too short for it leaves its image
// unchanged.
void ResultUIManager::showCostume() {
    const auto costume = SaveData::of(world()).activeDressup().get();
    const auto pick = [costume](engine::ComponentHandle<engine::Image>& image, const std::vector<engine::SpriteRef>& sprites) {
        if (costume < 0 || static_cast<std::size_t>(costume) >= sprites.size()) return;
        if (engine::Image* i = image.get()) i->sprite = sprites[static_cast<std::size_t>(costume)];
    };
    pick(_CutinArDressup, CutinImage);
    pick(_PlayerAnimation, _PlayerSprites);
}

// Fills one slot per stage enemy, then turns the summed defeats into points. The sum covers every
// enemy of the stage, even those beyond the last picture or count text, since only the display
// depends on the list sizes.
void ResultUIManager::showEnemies() {
    const Stage& s = *stage();
    const auto& enemies = s.StageEnemies();
    totalDefeats_ = 0;
    for (std::size_t k = 0; k < enemies.size(); ++k) {
        const std::string id = enemies[k].EnemyID();
        if (k < _EnemyResultImages.size())
            if (engine::Image* image = _EnemyResultImages[k].get()) {
                image->sprite = enemies[k].ResultSprite();
                // The picture sits in a frame inside the slot; the slot is what shows or hides.
                engine::GameObject* frame = image->gameObject().parent();
                if (engine::GameObject* slot = frame ? frame->parent() : nullptr) slot->setActive(true);
            }
        if (id == "103" && k < _EnemyResultSubObj.size()) RequestPopups::show(_EnemyResultSubObj[k], true);
        // The ID must begin with a number, because std::stoi throws when it finds no digits.
        const std::int32_t n = DefeatCount(std::stoi(id));
        totalDefeats_ += n;
        if (k < _EnemyDefeatCount.size()) setText(_EnemyDefeatCount[k], "×" + NumberText::zeroPadded(n, 3));
    }
    // Kept in a field because adFinished pays the same amount again.
    _GetPiyotama = ResultTally::points(s, totalDefeats_);
    setText(_GetPT, "+" + NumberText::zeroPadded(_GetPiyotama, 4) + " pt");
    // Paid to the device here, before any backend call; writeSaved later sends the resulting
    // total.
    SaveData::of(world()).possessionPoints().add(_GetPiyotama);
}

void ResultUIManager::update() { flicker(); }

// The slot-machine numbers: one draw a frame, shown in every text still waiting for its value.
void ResultUIManager::flicker() {
    // tally clears a text's flag before writing its final value; in the other order the next
    // frame's draw would overwrite it. This flag ends the whole flicker, the total score included.
    if (!_TextAnimaton_Flag_All) return;
    const std::string shown = sevenDigits(world().random().range(0, kFlickerMax + 1));
    setText(_ScoreNumText, shown);
    if (_TextAnimaton_Flag_01) setText(_PearfectBonusText, shown);
    if (_TextAnimaton_Flag_02) setText(_NoDamageBonusText, shown);
    if (_TextAnimaton_Flag_03) setText(_TimeBonusText, shown);
}

// A bonus of 0 keeps its root hidden and skips the sound, but the text is still set to 0 so that
// no flickering number is left in it.
void ResultUIManager::revealBonus(const engine::Handle& root, engine::ComponentHandle<engine::Text>& text,
                                  std::int32_t bonus) {
    if (bonus > 0) {
        if (engine::GameObject* r = root.get()) PopIn::play(*r);
        playCue("SE_Out_ResultAnimation_03_02");
    } else {
        RequestPopups::show(root, false);
    }
    setText(text, std::to_string(bonus));
}

// Runs the count as a chain of steps with a pause after each. _CountAnimationWaitTime is read
// again at every pause, so a skip makes the following ones 0 while the steps still run in order
// and all values are still computed.
engine::Routine ResultUIManager::tally() {
    // The reference is used across all the pauses, so the stage list must stay in place while the
    // routine runs.
    const Stage& s = *stage();
    // 0: the play time and the battle score.
    if (auto time = ResultTally::playTimeText(playTime_)) setText(_TimeText, *time);
    setText(_TargetPointText, sevenDigits(battleScore_));
    co_await engine::seconds(_CountAnimationWaitTime);
    // 1: perfect bonus.
    _TextAnimaton_Flag_01 = false;
    // The first pause must stay ahead of this line, as onCreate sums the defeats only after
    // starting the routine.
    const std::int32_t perfect = ResultTally::perfectBonus(s, totalDefeats_);
    revealBonus(_PearfectBonusRoot, _PearfectBonusText, perfect);
    co_await engine::seconds(_CountAnimationWaitTime);
    // 2: no-damage bonus.
    _TextAnimaton_Flag_02 = false;
    const std::int32_t noDamage = ResultTally::noDamageBonus(s, hitsTaken_);
    revealBonus(_NoDamageBonusRoot, _NoDamageBonusText, noDamage);
    co_await engine::seconds(_CountAnimationWaitTime);
    // 3: time bonus, without a show.
    _TextAnimaton_Flag_03 = false;
    const std::int32_t time = ResultTally::timeBonus(s, playTime_);
    setText(_TimeBonusText, sevenDigits(time));
    co_await engine::seconds(_CountAnimationWaitTime);
    // 4: the final score against the stored best.
    _TextAnimaton_Flag_All = false;
    // save stores this field, so it has to be set before the next button is enabled.
    _ResultScore = ResultTally::finalScore(battleScore_, perfect, noDamage, time);
    setText(_ScoreNumText, sevenDigits(_ResultScore));
    // Ends the counting sound begun in onCreate before the record and rank cues play.
    if (cues_) cues_->stop();
    // Compared with the best score before save inserts the new one. Equalling the best is not a
    // record: 5000 against a stored 5000 shows no mark.
    if (_ResultScore > SaveData::of(world()).stageScore(stageIndex_ + 1, 1).get()) {
        // A skip drops only this sound; the record mark still pops in.
        if (!skip_) playCue("SE_Out_ResultAnimation_02");
        if (engine::GameObject* mark = _NewRecord.get()) PopIn::play(*mark);
    }
    co_await engine::seconds(_CountAnimationWaitTime);
    // 5: the rank.
    const char rank = s.rankOf(_ResultScore);
    setText(_ScoreRankText, RankLetter::richText(rank));
    playCue(rank == 'S' ? "SE_Out_ResultAnimation_03_01" : "SE_Out_ResultAnimation_03_02");
    if (engine::GameObject* r = _ScoreRank.get()) PopIn::play(*r);
    co_await engine::seconds(_CountAnimationWaitTime);
    // 6: the share button; this pause is not shortened by a skip.
    playCue("SE_Out_Focus");
    if (engine::GameObject* share = _ShareBtnRoot.get()) PopIn::play(*share, 0.8f);
    co_await engine::seconds(0.5f);
    // 7: the next button comes alive.
    tallyDone_ = true;
    if (engine::Button* next = _NextButton.get()) {
        // Presses count from here on, while the half-second fade and rise are still running.
        next->interactable = true;
        engine::TweenManager& tweens = world().tweens();
        if (auto* group = next->get<engine::CanvasGroup>())
            tweens.to<float>(
                      *group, [group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 1.0f,
                      0.5f)
                .ease(engine::Ease::InOutFlash);
        // Only y moves, from the -30 set in onCreate up to 0; x keeps its value.
        if (auto* rect = next->get<engine::RectTransform>())
            tweens.to<engine::Vec2>(
                      *rect, [rect] { return rect->anchoredPosition; },
                      [rect](const engine::Vec2& p) { rect->anchoredPosition = p; }, engine::Vec2{rect->anchoredPosition.x, 0},
                      0.5f);
    }
}

// Affects the pauses that begin after it, and through skip_ the record sound.
void ResultUIManager::onSkipCountAnimation() {
    skip_ = true;
    _CountAnimationWaitTime = 0;
}

void ResultUIManager::onNextResult() {
    seUi(&AudioSeManager::PlaySeUICommon);
    save();
}

void ResultUIManager::onRetrySave() {
    seUi(&AudioSeManager::PlaySeUICommon);
    save();
}

// The device learns the clear once, however often the player presses on; the backend is asked
// again after a failure, with the values the device already has.
void ResultUIManager::save() {
    // A second press during a send is ignored. saveFailed clears sending_ to allow a retry, while
    // success leaves it set, so a stored result is not sent again.
    if (sending_ || !stage()) return;
    sending_ = true;
    popups().waiting();
    if (!deviceSaved_) {
        // Marked before the writes so that a retry passes over them; repeating them would count
        // the clear twice and enter the score in the best list again.
        deviceSaved_ = true;
        SaveData data = SaveData::of(world());
        const int stageNumber = stageIndex_ + 1;
        // Takes the zero-based index, unlike the two calls below, which take the stage number.
        data.raiseClearProgress(stageIndex_);
        data.clearCount(stageNumber).add(1);
        data.insertBestScore(stageNumber, _ResultScore);
    }
    sendSave();
}

void ResultUIManager::onCloseFailurePopup() {
    seUi(&AudioSeManager::PlaySeUICancel);
    popups().closeFailure();
}

// The backend learns the new progress: login, then the user data.
void ResultUIManager::sendSave() {
    auto* backend = world().service<services::Backend>();
    // Goes through saveFailed like a refused login, so sending_ is released and the player can try
    // again.
    if (!backend) {
        saveFailed("no backend");
        return;
    }
    // The answers may arrive after the screen is gone, so each callback tests this handle before
    // it touches this.
    engine::Handle self = gameObject().handle();
    const std::string userId = SaveData::of(world()).userId().get();
    backend->loginWithCustomId(
        {userId, false, false},
        [this, self](const services::LoginResult&) {
            if (self) writeSaved();
        },
        [this, self](const services::BackendError& e) {
            if (self) saveFailed(e.report());
        });
}

// Reads every value back from the device save instead of this screen's fields, so a retry also
// carries points gained in the meantime, such as those from a video. For stage 3 the best score
// goes under ステージスコア_03_01.
void ResultUIManager::writeSaved() {
    SaveData save = SaveData::of(world());
    const int s = stageIndex_ + 1;
    const std::string stageKey = NumberText::zeroPadded(s, 2);
    services::UserData data{{"ptの所持数", std::to_string(save.possessionPoints().get())},
                            {"ステージのクリア状況", std::to_string(save.clearProgress().get())},
                            {"ステージのクリア回数_" + stageKey, std::to_string(save.clearCount(s).get())}};
    // All places are sent, since inserting a new score can move the lower ones down.
    for (int p = 1; p <= SaveKeys::kScorePlaces; ++p)
        data["ステージスコア_" + stageKey + "_" + NumberText::zeroPadded(p, 2)] = std::to_string(save.stageScore(s, p).get());
    engine::Handle self = gameObject().handle();
    // sendSave found the backend before logging in, so it is required here and not tested again.
    auto& backend = world().require<services::Backend>();
    backend.writeUserData(
        data,
        [this, self, s, &backend] {
            // If the screen is gone, the ranking statistic is not sent either. Once sent, its
            // callbacks only write to the log and capture nothing, so a failure there neither
            // reopens the popup nor undoes the saved progress.
            if (!self) return;
            playCue("SE_Out_ResultAnimation_04");
            // The first popup gives way to the second only after the user data is accepted;
            // ShowNextResult makes the same change without waiting for an answer.
            if (_ResultPopup.size() > 1) {
                RequestPopups::show(_ResultPopup[0], false);
                RequestPopups::show(_ResultPopup[1], true);
            }
            popups().answered();
            // The board shows each player's best, whatever the backend keeps of a statistic.
            backend.updateStatistic(
                "AllUserRanking_Stage" + std::to_string(s), SaveData::of(world()).stageScore(s, 1).get(),
                [] { engine::Log::info("ハイスコア(統計情報)の更新が成功しました"); },
                [](const services::BackendError& e) { engine::Log::error("ハイスコア(統計情報)更新に失敗しました\n" + e.report()); });
        },
        [this, self](const services::BackendError& e) {
            if (self) saveFailed(e.report());
        });
}

void ResultUIManager::saveFailed(const std::string& report) {
    // Released first, because save returns at once while it is set and the retry button would do
    // nothing.
    sending_ = false;
    seUi(&AudioSeManager::PlaySeUIBeep);
    popups().failed();
    engine::Log::error("サーバー通信に失敗しました\n" + report);
}

// Lets the player go on after a failed send. Nothing is sent from here, and what save put on the
// device stays there.
void ResultUIManager::ShowNextResult() {
    seUi(&AudioSeManager::PlaySeUICommon);
    if (_ResultPopup.size() > 1) {
        RequestPopups::show(_ResultPopup[0], false);
        RequestPopups::show(_ResultPopup[1], true);
    }
    popups().closeFailure();
}

void ResultUIManager::onShowRewordPopup() {
    seUi(&AudioSeManager::PlaySeUICommon);
    // Popup 2 opens on top of the others, none of which is hidden; the size test covers layouts
    // with fewer popups.
    if (_ResultPopup.size() > 2) RequestPopups::show(_ResultPopup[2], true);
}

void ResultUIManager::onCloseRewordPopup() {
    seUi(&AudioSeManager::PlaySeUICancel);
    if (_ResultPopup.size() > 2) RequestPopups::show(_ResultPopup[2], false);
}

void ResultUIManager::ShowResultMovieAd() {
    // A video that cannot be started opens _AdsFailed, whereas one that fails later reaches
    // adFinished and uses the common failure popup.
    if (!RewardedVideo::show(*this, [this](services::AdResult result) { adFinished(result); }))
        RequestPopups::show(_AdsFailed, true);
}

// Only a finished video pays; a skipped one is just logged, and a failed one beeps and opens the
// failure popup.
void ResultUIManager::adFinished(services::AdResult result) {
    switch (result) {
        case services::AdResult::Finished: {
            world().time().setTimeScale(1);
            RequestPopups::show(_LetterPiyoObj, false);
            seUi(&AudioSeManager::PlaySeUIEnable);
            SaveData save = SaveData::of(world());
            // Comes on top of the payment in showEnemies: with 35 points for the sortie, the
            // player ends up with 70 more than before it.
            save.possessionPoints().add(_GetPiyotama);
            setText(_PiyoLetterPoint, "reda<color=#FF6C84>+" + NumberText::zeroPadded(_GetPiyotama, 4) +
                                          "pt</color>を\n追加でGETしました！");
            // Having more than three popups covers both indexes used here, the offer at 2 and the
            // confirmation at 3.
            if (_ResultPopup.size() > 3) {
                RequestPopups::show(_ResultPopup[2], false);
                RequestPopups::show(_ResultPopup[3], true);
            }
            // Sends only the new total and ignores the outcome. If it fails, the device still
            // holds the points, and a later writeSaved sends them along with the rest.
            if (auto* backend = world().service<services::Backend>())
                backend->writeUserData({{"ptの所持数", std::to_string(save.possessionPoints().get())}}, [] {},
                                       [](const services::BackendError&) {});
            engine::Log::info("視聴が完了しました");
            break;
        }
        case services::AdResult::Skipped:
            engine::Log::info("広告が途中でスキップされました");
            break;
        case services::AdResult::Failed:
            seUi(&AudioSeManager::PlaySeUIBeep);
            popups().failed();
            engine::Log::error("広告の視聴でエラーが発生しました");
            break;
    }
}

void ResultUIManager::onCloseFixedRewordPopup() {
    seUi(&AudioSeManager::PlaySeUICommon);
    if (_ResultPopup.size() > 3) RequestPopups::show(_ResultPopup[3], false);
}

void ResultUIManager::onCloseAdsFailed() {
    seUi(&AudioSeManager::PlaySeUICancel);
    RequestPopups::show(_AdsFailed, false);
}

// An object without a CuePlayer runs the whole screen without these cues.
void ResultUIManager::playCue(const char* cue) {
    if (cues_) cues_->play(cue);
}

// Takes the sound as a member function pointer, so the lookup and its null test stand in one place
// and a missing manager means silence.
void ResultUIManager::seUi(void (AudioSeManager::*sound)()) {
    if (AudioSeManager* se = soundManager(_AudioSeManager)) (se->*sound)();
}

}  // namespace game
