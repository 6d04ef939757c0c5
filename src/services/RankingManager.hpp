/*
 * Declares the ranking screen component, whose fields are handles to texts, images and popups plus
 * the stage list they are filled from. The tab handlers all lead to show, which sets
 * _ActiveScrollView and starts the backend request, while the own scores come straight from the
 * save. The text lists run in parallel, with one entry per row.
 */
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/RequestPopups.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/services/backend/Backend.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class AudioSeManager;
class StageReference;

// The rankings: per stage the ten best of all players from the backend's leaderboard, beside
// the player's own five best kept on the device. Rows the board does not fill keep placeholders.
class RankingManager : public engine::Component {
public:
    static constexpr int kRows = 10;
    static constexpr int kOwnRows = 5;
    static constexpr const char* kNoPosition = "--";
    static constexpr const char* kNoName = "ーーーーー";
    // Seven digits wide like the padded scores, so a row keeps its width when the value arrives.
    static constexpr const char* kNoValue = "0000000";

    std::shared_ptr<const StageReference> _StageReference;
    // Zero-based stage index of the open tab; show changes it only after checking it against the
    // stage list.
    std::int32_t _ActiveScrollView = 0;
    engine::ComponentHandle<engine::Text> _StageName;
    std::vector<engine::ComponentHandle<engine::Text>> _RankingPosition;
    std::vector<engine::ComponentHandle<engine::Text>> _RankingDisplayName;
    std::vector<engine::ComponentHandle<engine::Text>> _RankingStatValue;
    std::vector<engine::Handle> _ButtonPoint;
    engine::ComponentHandle<engine::Text> _MyScoreStageName;
    engine::ComponentHandle<engine::Image> _MyScoreIcon;
    std::vector<engine::ComponentHandle<engine::Text>> _MyScorePosition;
    std::vector<engine::ComponentHandle<engine::Text>> _MyScoreStatValue;
    // The size must match the table of three sprite lists in fetch, which is indexed by screen.
    std::array<engine::ComponentHandle<engine::SpriteRenderer>, 3> _UIBackScreen;
    std::vector<engine::SpriteRef> _UIBackSprite_01;
    std::vector<engine::SpriteRef> _UIBackSprite_02;
    std::vector<engine::SpriteRef> _UIBackSprite_03;
    engine::Handle _LoadingOverLay;
    engine::Handle _FailureRequestPopup;
    engine::Handle _UIBackGround;
    engine::ComponentHandle<AudioSeManager> _AudioSeManager;

    void onCreate() override;

    // Tab numbers start at 1 and indexes at 0; a tab beyond the stage list does nothing.
    void onShowTabStage01() { show(0); }
    void onShowTabStage02() { show(1); }
    void onShowTabStage03() { show(2); }
    void onShowTabStage04() { show(3); }
    void onShowTabStage05() { show(4); }
    void onShowTabStage06() { show(5); }
    void OnReconnectToServer();
    void onCloseFailurePopup();

private:
    void show(std::int32_t index);
    void fetch();
    void requestBoard();
    void fill(const std::vector<services::LeaderboardEntry>& entries);
    void fillOwnScores();
    void failed(const std::string& report);
    // Built from the current handles at each call, in the order loading overlay, background,
    // failure popup.
    RequestPopups popups() const { return {_LoadingOverLay, _UIBackGround, _FailureRequestPopup}; }

    // Answers for a tab the player has left since are dropped.
    std::uint64_t request_ = 0;
};

}  // namespace game
