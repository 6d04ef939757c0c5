/*
 * Drives the ranking screen for one stage at a time: choosing a tab resets the board rows, asks
 * the backend for that stage's leaderboard and meanwhile fills in the player's own scores from the
 * device save. Control runs from show through fetch and requestBoard to either fill or failed. A
 * request number ties each answer to the tab it was asked for, so a late answer cannot overwrite a
 * newer tab.
 */
#include "services/RankingManager.hpp"

#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/Analytics.hpp"
#include "state/NumberText.hpp"
#include "state/SaveData.hpp"
#include "state/StageReference.hpp"

namespace game {
namespace {

// A list shorter than the row count or an unset text is skipped, so a layout may hold fewer rows
// than the data.
void setText(const std::vector<engine::ComponentHandle<engine::Text>>& list, std::size_t i, const std::string& value) {
    if (i < list.size())
        if (engine::Text* t = list[i].get()) t->setText(value);
}

}  // namespace

void RankingManager::onCreate() {
    if (auto* analytics = world().service<services::Analytics>()) analytics->customEvent("view_ranking");
    show(0);
}

void RankingManager::show(std::int32_t index) {
    // An index without a stage leaves the present tab as it is; fetch and fillOwnScores index
    // Stages() unchecked and rely on this test.
    if (!_StageReference || index < 0 || index >= static_cast<std::int32_t>(_StageReference->Stages().size())) return;
    _ActiveScrollView = index;
    fetch();
    fillOwnScores();
}

void RankingManager::fetch() {
    const std::int32_t v = _ActiveScrollView;
    RequestPopups::show(_LoadingOverLay, true);
    RequestPopups::show(_UIBackGround, false);
    engine::Log::info("ランキングの取得中・・・");
    const Stage& stage = _StageReference->Stages()[static_cast<std::size_t>(v)];
    if (engine::Text* name = _StageName.get()) name->setText(stage.StageName());
    // Placeholders go in before the request, because fill writes only the rows it receives;
    // otherwise the previous stage's rows would remain below a short board.
    for (std::size_t k = 0; k < kRows; ++k) {
        setText(_RankingPosition, k, kNoPosition);
        setText(_RankingDisplayName, k, kNoName);
        setText(_RankingStatValue, k, kNoValue);
    }
    for (std::size_t i = 0; i < _ButtonPoint.size(); ++i) RequestPopups::show(_ButtonPoint[i], static_cast<std::int32_t>(i) == v);
    // The list is chosen by screen and the picture by stage: with v = 2, screen 1 gets
    // _UIBackSprite_02[2].
    const std::vector<engine::SpriteRef>* sprites[] = {&_UIBackSprite_01, &_UIBackSprite_02, &_UIBackSprite_03};
    for (std::size_t r = 0; r < _UIBackScreen.size(); ++r)
        if (engine::SpriteRenderer* screen = _UIBackScreen[r].get())
            if (static_cast<std::size_t>(v) < sprites[r]->size()) screen->sprite = (*sprites[r])[static_cast<std::size_t>(v)];
    requestBoard();
}

void RankingManager::requestBoard() {
    auto* backend = world().service<services::Backend>();
    if (!backend) {
        failed("no backend");
        return;
    }
    // If a second tab is opened while request 1 is still running, request_ becomes 2 and answer 1
    // no longer matches.
    const std::uint64_t request = ++request_;
    const std::int32_t index = _ActiveScrollView;
    engine::Handle self = gameObject().handle();
    // self is tested before request_, because request_ is read through this, which must not be
    // touched once the object is gone.
    const auto onError = [this, self, request](const services::BackendError& e) {
        if (self && request == request_) failed(e.report());
    };
    backend->loginWithCustomId(
        {SaveData::of(world()).userId().get(), false, false},
        [this, self, request, index, backend, onError](const services::LoginResult&) {
            if (!self || request != request_) return;
            // Boards are numbered from 1, so index 0 reads AllUserRanking_Stage1, the same name
            // ResultUIManager writes its statistic to.
            backend->readLeaderboard(
                "AllUserRanking_Stage" + std::to_string(index + 1), 0, kRows,
                [this, self, request](const std::vector<services::LeaderboardEntry>& entries) {
                    if (self && request == request_) fill(entries);
                },
                onError);
        },
        onError);
}

void RankingManager::fill(const std::vector<services::LeaderboardEntry>& entries) {
    for (std::size_t k = 0; k < entries.size() && k < kRows; ++k) {
        const services::LeaderboardEntry& e = entries[k];
        // A row the board cannot place keeps its placeholders rather than showing nonsense.
        if (e.position < 0 || e.value < 0) {
            engine::Log::error("ランキングの" + std::to_string(k + 1) + "行目が正しくありません（順位 " + std::to_string(e.position) +
                               "、スコア " + std::to_string(e.value) + "）");
            continue;
        }
        // Positions arrive counted from 0: position 0 shows as 01, and a value of 12345 shows as
        // 0012345.
        setText(_RankingPosition, k, NumberText::zeroPadded(e.position + 1, 2));
        setText(_RankingDisplayName, k, e.displayName);
        setText(_RankingStatValue, k, NumberText::zeroPadded(e.value, 7));
    }
    if (entries.size() > kRows) engine::Log::error("ランキングが" + std::to_string(entries.size()) + "件届いたので、上位10件だけ表示します");
    // The overlay closes even when the board was empty or some rows were skipped.
    RequestPopups::show(_LoadingOverLay, false);
    engine::Log::info("ランキング取得が完了しました");
}

void RankingManager::fillOwnScores() {
    const Stage& stage = _StageReference->Stages()[static_cast<std::size_t>(_ActiveScrollView)];
    if (engine::Text* name = _MyScoreStageName.get()) name->setText(stage.StageName());
    if (engine::Image* icon = _MyScoreIcon.get()) icon->sprite = stage.StageSprite();
    const SaveData save = SaveData::of(world());
    for (int k = 0; k < kOwnRows; ++k) {
        setText(_MyScorePosition, static_cast<std::size_t>(k), NumberText::zeroPadded(k + 1, 2));
        // The save counts stages and places from 1, so tab 0 and row 0 read stageScore(1, 1).
        setText(_MyScoreStatValue, static_cast<std::size_t>(k), NumberText::zeroPadded(save.stageScore(_ActiveScrollView + 1, k + 1).get(), 7));
    }
}

void RankingManager::OnReconnectToServer() {
    if (AudioSeManager* se = soundManager(_AudioSeManager)) se->PlaySeUICommon();
    RequestPopups::show(_FailureRequestPopup, false);
    RequestPopups::show(_UIBackGround, false);
    fetch();
    fillOwnScores();
}

void RankingManager::onCloseFailurePopup() {
    if (AudioSeManager* se = soundManager(_AudioSeManager)) se->PlaySeUICancel();
    popups().closeFailure();
}

void RankingManager::failed(const std::string& report) {
    if (AudioSeManager* se = soundManager(_AudioSeManager)) se->PlaySeUIBeep();
    popups().failed();
    engine::Log::error("サーバーとの通信に失敗しました\n" + report);
}

}  // namespace game
