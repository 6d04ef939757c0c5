#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class AudioSeManager;

// The shop's daily video button: 500 points a view, three views a local day.
class ShopAdsReword : public engine::Component {
public:
    static constexpr std::int32_t kReward = 500;

    engine::ComponentHandle<engine::Button> _AdsButton;
    engine::ComponentHandle<engine::Text> _DisableCount;
    engine::Handle _AdsResult;
    engine::ComponentHandle<engine::Text> _ResultText;
    engine::Handle _AdsFailed;
    engine::ComponentHandle<AudioSeManager> _AudioSeManager;

    void onCreate() override;

    void ShowShopAds();
    void CloseFailedPopup();
    void CloseResultPopup();

private:
    // A new local day brings the three views back; the button says how many are left.
    void dailyCheck();
    void finished();
};

}  // namespace game
