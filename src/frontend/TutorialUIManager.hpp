#pragma once
#include <array>
#include <optional>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/Math.hpp"

namespace engine {
class Body2D;
class Button;
class Camera;
class CuePlayer;
class Image;
class RectTransform;
class Text;
class TimelinePlayer;
}  // namespace engine

namespace game {

class AudioBgmManager;
class BlackFadeManager;

// The guided first flight. The tutorial's timeline calls one step operation at each teaching
// point; a step stops the timeline and the scrolling objects, dims the screen around a spotlight
// on what is taught, shows a caption and waits until the player has done it, then the flight goes
// on. At the end the tutorial counts as finished and the title follows.
class TutorialUIManager : public engine::Component {
public:
    static constexpr float kGaugeFull = 280;
    static constexpr float kGaugeLow = 40;
    static constexpr float kGaugeHeight = 40;

    engine::ComponentHandle<engine::Camera> _PixelCamera;
    // [0] first target, [1] the character, [2] the marker to reach, [3] the charge-shot target,
    // [6] the item meteor.
    std::vector<engine::Handle> _FocusObj;
    // [0] the special-item button, [1] the bullet gauge.
    std::vector<engine::ComponentHandle<engine::RectTransform>> _FocusUI;
    engine::Handle _RootObj;
    engine::ComponentHandle<engine::RectTransform> _UnMaskArea;
    engine::ComponentHandle<engine::RectTransform> _RootText;
    engine::ComponentHandle<engine::RectTransform> _SubText;
    std::array<engine::ComponentHandle<engine::Text>, 2> _TutorialText;
    // [1] is the character's body.
    std::vector<engine::ComponentHandle<engine::Body2D>> _FocusObjRig;
    engine::ComponentHandle<engine::TimelinePlayer> _TimelinePlayer;
    engine::Handle _ActiveBtn;
    engine::Handle _MoveStick;
    engine::Handle _BlowStick;
    engine::Handle _ChargeShotBtn;
    engine::Handle _ChargeShotEne;
    engine::ComponentHandle<engine::Button> _CutinBtn;
    engine::ComponentHandle<engine::Image> _DisplayItem;
    engine::SpriteRef _SortieDisable;
    float _ShootGageUp = 1.2f;
    engine::ComponentHandle<engine::RectTransform> _Ammunition;
    std::array<engine::ComponentHandle<engine::Image>, 2> _BulletGageColor;
    engine::ComponentHandle<BlackFadeManager> _BlackFadeManager;
    engine::Handle OnBtn;
    engine::Handle _UIBackGround;
    engine::Handle _PausePopup;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;
    bool _WaveSignal01_01_Flag = false;
    bool _WaveSignal02_Flag = false;
    bool _WaveSignal03_Flag = false;
    bool _WaveSignal04_Flag = false;
    bool _PlayEnableSe_Flag = true;

    void start() override;
    void update() override;
    void lateUpdate() override;

    void WaveSignal01();
    void WaveSignal01_01();
    void WaveSignal01_02();
    void WaveSignal02();
    void WaveSignal03();
    void WaveSignal04();
    void onNextWave();
    // A tap on the spotlight: it goes on in the shooting steps, which wait for nothing else.
    void OnFocusTap();
    void Wave04Clear();
    void TransitionTitleScene();
    void PauseOn();
    void PauseOff();
    void FocusAnimation(float focusWidth, float focusHeight);

    // The two gauge tints: below 40 the low one, from 40 on the full one.
    static std::array<engine::Color, 2> gaugeTint(float width);
    // After the refill of one frame: +_ShootGageUp below 280, else as it was.
    static float refilled(float width, float step);

private:
    // Where a step puts the spotlight and captions, in canvas units from the screen's centre.
    struct Focus {
        engine::Vec2 hole;
        engine::Vec2 holeSize;
        engine::Vec2 main;
        std::optional<engine::Vec2> sub;
        const char* mainText;
        std::optional<const char*> subText;
        float pan;
        // Only the shooting steps go on by a tap on the spotlight; in the others the spotlight
        // lets touches through to the character's controls.
        bool tapToGoOn = false;
    };
    void step(const Focus& focus);
    engine::Vec2 screenOf(engine::Vec3 world) const;
    engine::Vec3 focusAt(std::size_t i) const;
    engine::Vec2 uiAt(std::size_t i) const;
    void refillGauge();
    void checkSteps();
    engine::Routine allowShotAfter(float seconds, bool allow);
    engine::Routine leave();
    void setIgnorePlayerShot(bool on);

    engine::CuePlayer* _AudioPlayer = nullptr;
    std::optional<float> frozenY_;
};

}  // namespace game
