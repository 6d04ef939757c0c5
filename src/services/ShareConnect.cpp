/*
 * Builds the share message, has a fresh screenshot written and hands both to the share service.
 * The work is split at the capture: _share() prepares the text and starts it, and captured()
 * finishes once the result is known. Failures before the capture go through captured(false, …) as
 * well, so they all end in the same beep and popup. pending_ spans the gap and blocks a second
 * share.
 */
#include "services/ShareConnect.hpp"

#include <filesystem>

#include "audio/AudioSeManager.hpp"
#include "frontend/RequestPopups.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/DataFolder.hpp"
#include "platform/services/ScreenCapture.hpp"
#include "platform/services/Share.hpp"
#include "platform/services/WebAddresses.hpp"
#include "services/ResultUIManager.hpp"
#include "state/StageReference.hpp"

namespace game {

std::string ShareConnect::message(const std::string& stageName, std::int32_t score) {
    return stageName + "でスコア" + std::to_string(score) + "点を獲得！ #ぽこたまS";
}

void ShareConnect::_share() {
    if (pending_) return;  // the picture of the share under way is not written yet
    const std::int32_t index = StageSelectManager::PlayGameStageNumber();
    std::string stageName;
    // With no stage list or an index outside it the name stays empty and the message simply starts
    // at "でスコア".
    if (_StageReference && index >= 0 && static_cast<std::size_t>(index) < _StageReference->Stages().size())
        stageName = _StageReference->Stages()[static_cast<std::size_t>(index)].StageName();
    text = message(stageName, ResultUIManager::ResultScore());
    engine::Log::info(text);

    auto* capture = world().service<services::ScreenCapture>();
    auto* folder = world().service<services::DataFolder>();
    if (!capture || !folder) {
        captured(false, "");
        return;
    }
    const std::filesystem::path file = folder->file(kScreenshotFile);
    std::error_code ec;
    // A file that does not exist is no error here; only a failed deletion sets ec. It must stop
    // the share, because the old picture would pass the exists test in captured().
    std::filesystem::remove(file, ec);
    if (ec) {
        engine::Log::error("シェア画像を消せません: " + file.string() + ": " + ec.message());
        captured(false, file.string());
        return;
    }
    // Set before the capture starts, so that a callback arriving at once can still clear it.
    pending_ = true;
    engine::Handle self = gameObject().handle();
    capture->capture(file, [this, self, path = file.string()](bool saved) {
        if (self) captured(saved, path);
    });
}

void ShareConnect::captured(bool saved, const std::string& file) {
    pending_ = false;
    std::error_code ec;
    auto* share = world().service<services::Share>();
    if (!saved || !share || !std::filesystem::exists(file, ec)) {
        engine::Log::error("シェア画像を保存できなかったので、シェアしませんでした");
        if (AudioSeManager* se = AudioSeManager::instance()) se->PlaySeUIBeep();
        RequestPopups::show(_ShareFailed, true);
        return;
    }
    const auto* web = world().service<services::WebAddresses>();
    // The line break is part of the link, and without the address service it is all that remains
    // of it.
    const std::string link = "\n" + (web ? web->address("promotionVideo") : std::string());
    const std::string note = share->share(text, link, file);
    // An empty note means there is nothing to tell the player, so no popup opens.
    if (note.empty()) return;
    if (engine::Text* t = _ShareDoneText.get()) t->setText(note);
    RequestPopups::show(_ShareDone, true);
}

void ShareConnect::onCloseShareFailed() { RequestPopups::show(_ShareFailed, false); }
void ShareConnect::onCloseShareDone() { RequestPopups::show(_ShareDone, false); }

}  // namespace game
