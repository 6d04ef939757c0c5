/*
 * Offers a limited number of rewarded videos a day and pays points for each one watched to the
 * end. The count of views left lives in the save data, and dailyCheck() turns it into the button
 * state and label, both on creation and after a payout. ShowShopAds() checks that count before
 * starting a video, and only a Finished result reaches finished().
 */
#include "services/ShopAdsReword.hpp"

#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "frontend/RequestPopups.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/backend/Backend.hpp"
#include "services/RewardedVideo.hpp"
#include "state/SaveData.hpp"
#include "state/SystemCalendar.hpp"

namespace game {

void ShopAdsReword::onCreate() { dailyCheck(); }

void ShopAdsReword::dailyCheck() {
    const SystemCalendar device;
    const LocalCalendar* calendar = world().service<LocalCalendar>();
    const SaveData save = SaveData::of(world());
    // The refresh comes before the count is read, so a new day's views show at once. A
    // LocalCalendar service takes precedence over the device's calendar.
    save.refreshDailyAds(calendar ? *calendar : device);
    const std::int32_t left = save.adViewsLeft().get();
    if (engine::Button* button = _AdsButton.get()) button->interactable = left > 0;
    if (engine::Text* text = _DisableCount.get()) text->setText(left > 0 ? "残り" + std::to_string(left) + "回" : "また明日!");
}

void ShopAdsReword::ShowShopAds() {
    if (SaveData::of(world()).adViewsLeft().get() <= 0) return;  // the button is off; a stray call pays nothing
    const bool shown = RewardedVideo::show(*this, [this](services::AdResult result) {
        switch (result) {
            case services::AdResult::Finished: finished(); break;
            case services::AdResult::Skipped: engine::Log::info("広告が途中でスキップされました"); break;
            case services::AdResult::Failed: engine::Log::error("広告の視聴でエラーが発生しました"); break;
        }
    });
    if (!shown) RequestPopups::show(_AdsFailed, true);
}

void ShopAdsReword::finished() {
    const SaveData save = SaveData::of(world());
    save.possessionPoints().add(kReward);
    save.adViewsLeft().add(-1);
    // Sends the new total, not the increment: 1200 points become 1700 and "1700" is written. Both
    // callbacks are empty, so the points on the device stand whatever the backend answers.
    if (auto* backend = world().service<services::Backend>())
        backend->writeUserData({{"ptの所持数", std::to_string(save.possessionPoints().get())}}, [] {},
                               [](const services::BackendError&) {});
    RequestPopups::show(_AdsResult, true);
    if (AudioSeManager* se = soundManager(_AudioSeManager)) se->PlaySeUIEnable();
    // The amount is written out in the text, so it has to change together with kReward.
    if (engine::Text* text = _ResultText.get()) text->setText("reda<color=#FF6C84>+500pt</color>を\nGETしました！");
    // Brings the button up to date: from 2 views to 1 it reads "残り1回", from 1 to 0 it switches off
    // and reads "また明日!".
    dailyCheck();
    engine::Log::info("広告の視聴が完了しました");
}

void ShopAdsReword::CloseFailedPopup() { RequestPopups::show(_AdsFailed, false); }
void ShopAdsReword::CloseResultPopup() { RequestPopups::show(_AdsResult, false); }

}  // namespace game
