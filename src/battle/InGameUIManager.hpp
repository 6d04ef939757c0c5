#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "state/SortieRecord.hpp"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class PlayerBasicSetting;

// The in-battle interface. Its statics name the score, time and lives of the sortie record (their
// accessors add the value given to the stored one, the readers return it); it refills the bullet
// gauge, shows hearts, score, time and the chosen items, and runs the pause, the game over and
// the continue after a watched video.
class InGameUIManager : public engine::Component {
public:
    static constexpr std::int32_t kStartLives = SortieRecord::kStartLives;
    static constexpr std::int32_t kExtraHeartItem = 2;
    static constexpr std::int32_t kQuickRefillItem = 1;
    static constexpr std::int32_t kFullRecoveryItem = 5;
    static constexpr float kQuickRefillBoost = 1.2f;
    static constexpr float kPausedMusicShare = 0.5f;
    static constexpr float kSpecialItemLockSeconds = 0.5f;
    static constexpr float kContinueProtectionSeconds = 1.5f;

    // Editor fields.
    float _ShootGageUp = 1.2f;
    engine::ComponentHandle<engine::RectTransform> _Ammunition;
    std::vector<engine::ComponentHandle<engine::Image>> _BulletGageColor;  // [0] light, [1] dark
    std::vector<engine::Handle> _Life;                                     // first to fourth heart
    engine::Handle _LifePlus;
    std::vector<engine::ComponentHandle<engine::Image>> _DisplayItem;  // [0] equipment, [1] special
    std::vector<engine::SpriteRef> _SortieItem;                         // [i] shows item i + 1
    engine::SpriteRef _SortieDisable;
    engine::ComponentHandle<engine::Text> _GameScore;
    engine::ComponentHandle<engine::Text> _TimeCount;
    engine::Handle _UIBackGround;
    engine::Handle _PausePopup;
    engine::ComponentHandle<engine::Image> _PausePopup_Sortie;
    engine::ComponentHandle<engine::Image> _PausePopup_Special;
    engine::Handle _GameOverPopup;
    engine::Handle _Player;
    engine::Handle _JoystickRoot;
    engine::Handle _MoveJoystick;
    engine::ComponentHandle<engine::Button> _SpecialItem;
    engine::ComponentHandle<engine::Button> _PauseButton;

    // State.
    PlayerBasicSetting* _PlayerBasicSetting = nullptr;
    std::int32_t _PlaySortie01 = 0;
    std::int32_t _PlaySortie02 = 0;
    bool _StartTimeCount_Flag = false;
    bool _UsedItem_Flag = true;  // the full recovery is still to be used
    float _VolumeConfig_BGM = 1;
    float _VolumeConfig_SE = 1;

    // The sortie record's score, time and lives.
    static inline std::int32_t& _PlayGameScore = SortieRecord::current().score;
    static inline float& _PlayTime = SortieRecord::current().playTime;
    // The battle time when the boss fell; kept until the next boss falls.
    static inline float& _FixedPlayTime = SortieRecord::current().fixedPlayTime;
    static inline std::int32_t& _LifeGage = SortieRecord::current().lives;
    // While true, sending the application to the background pauses the battle.
    static inline bool& _ActiveIngame_Flag = SortieRecord::current().pauseInBackground;

    static std::int32_t PlayScoreCount() { return _PlayGameScore; }
    static void PlayScoreCount(std::int32_t v) { _PlayGameScore += v; }
    static float PlayTimeCount() { return _PlayTime; }
    static void PlayTimeCount(float v) { _PlayTime += v; }
    static float FixedPlayTime() { return _FixedPlayTime; }
    static void FixedPlayTime(float v) { _FixedPlayTime += v; }
    static std::int32_t LifeGage() { return _LifeGage; }
    static void LifeGage(std::int32_t v) { _LifeGage += v; }

    // "0001234": at least seven digits.
    static std::string scoreText(std::int32_t score);
    // "01"05"40" for 65.4 s; nothing from 100 minutes on.
    static std::optional<std::string> timeText(float seconds);

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    void InitializeUI();
    void StartTimeCount();
    void StopTimeCount();
    void DiasbleInGameUI();
    void LifeCount();
    void LifeUp();
    void LifeDown();
    void onFullRecovery();
    void DestroyPlayer();
    void PlaySpecialItem();
    void PauseOn();
    void PauseOff();
    void SetVolumeConfig();
    void ShowInGameMovieAd();
    // 2 finished, 1 skipped, 0 failed, as the ad service reports them.
    void HandleShowResult(int result);
    void PlayReTry();
    void EnabledPlayerJoystick() {}
    void DisablePlayerJoystick() {}

    std::int32_t maxLives() const { return _PlaySortie01 == kExtraHeartItem ? 4 : kStartLives; }
    bool paused() const { return paused_; }

private:
    void refillGauge();
    void showItem(std::size_t slot, engine::ComponentHandle<engine::Image>& popupImage, std::int32_t item);
    void setUsable(engine::ComponentHandle<engine::Button>& button, bool usable);
    void allowShotsNextFrame();
    void setMusicVolume(float volume);
    engine::Routine enableShotsAfterFrame();
    engine::Routine unlockAfterSpecialItem();
    engine::Routine continueSequence();

    bool paused_ = false;
    bool gameOver_ = false;
};

}  // namespace game
