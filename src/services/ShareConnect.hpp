#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Text;
}

namespace game {

class StageReference;

// Shares the result: a screenshot of the result screen with a message about the stage and the
// score and a link to the game's video, handed to the system's share sheet. The screenshot is
// taken anew for every share; the old file is deleted first, so only the new picture is ever
// handed on, and only once it has been written whole.
class ShareConnect : public engine::Component {
public:
    static constexpr const char* kScreenshotFile = "pokotama_s_result.png";

    std::shared_ptr<const StageReference> _StageReference;
    // The message of the last share.
    std::string text;
    // Shown when the screenshot could not be written; nothing is shared then.
    engine::Handle _ShareFailed;
    // Shown with the share service's note for the player (where the message and picture went).
    engine::Handle _ShareDone;
    engine::ComponentHandle<engine::Text> _ShareDoneText;

    // The share button.
    void _share();
    void onCloseShareFailed();
    void onCloseShareDone();

    // For stage X and score 12345: "Xでスコア12345点を獲得！ #ぽこたまS".
    static std::string message(const std::string& stageName, std::int32_t score);
    bool pending() const { return pending_; }

private:
    void captured(bool saved, const std::string& file);

    bool pending_ = false;
};

}  // namespace game
