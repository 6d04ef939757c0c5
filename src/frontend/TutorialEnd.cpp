/*
 * Grants the bonus in two stages: a request goes to the backend, and its success callback updates
 * the save and opens the popup. sending_ blocks a second request while one is pending and is
 * cleared by either outcome.
 */
#include "frontend/TutorialEnd.hpp"

#include "frontend/RequestPopups.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/backend/Backend.hpp"
#include "state/NumberText.hpp"
#include "state/SaveData.hpp"

namespace game {

void TutorialEnd::ShowTutorialEndPopup() {
    // The saved flag is set only in granted, so a failed request can be tried again.
    if (SaveData::of(world()).startupItemGranted().get() == 1 || sending_) return;
    auto* backend = world().service<services::Backend>();
    if (!backend) {
        engine::Log::error("初回アイテム取得失敗\nno backend");
        return;
    }
    RequestPopups::show(_LoadingOverLay, true);
    // The backend gets the fixed bonus, not the device's counts: the counts there follow later.
    services::UserData bonus{{"初回ボーナス取得判定", "1"}};
    for (int item = 1; item <= 6; ++item) bonus["装備アイテム_" + NumberText::zeroPadded(item, 2)] = std::to_string(kBonus);
    // Set before the request goes out, so that a callback running at once can still clear it.
    sending_ = true;
    // The callbacks may run after the object is gone, so they test this handle before touching any
    // member.
    engine::Handle self = gameObject().handle();
    backend->writeUserData(
        bonus,
        [this, self] {
            if (self) granted();
        },
        [this, self](const services::BackendError& e) {
            if (!self) return;
            sending_ = false;
            RequestPopups::show(_LoadingOverLay, false);
            engine::Log::error("初回アイテム取得失敗\n" + e.report());
        });
}

void TutorialEnd::granted() {
    sending_ = false;
    RequestPopups::show(_TutorialEndPopup, true);
    RequestPopups::show(_PopupBackground, true);
    const SaveData save = SaveData::of(world());
    save.startupItemGranted().set(1);
    // Added to what the device already holds: a count of 3 becomes 5.
    for (int item = 1; item <= 6; ++item) save.itemCount(item).add(kBonus);
    RequestPopups::show(_LoadingOverLay, false);
    engine::Log::info("初回ボーナス取得成功");
}

void TutorialEnd::CloseTutorialEndPopup() {
    RequestPopups::show(_TutorialEndPopup, false);
    RequestPopups::show(_PopupBackground, false);
    if (engine::Animator* logo = _LogoAnimator.get()) logo->play(kLogoState);
}

}  // namespace game
