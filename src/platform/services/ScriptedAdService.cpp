/*
 * Simulates ads from a small script: the constructor validates it, show() settles the result at
 * once and the dispatcher delivers it later. showing_ links the calls: show() sets it, canShow()
 * refuses while it is set, and the dispatched callback clears it.
 */
#include "platform/services/ScriptedAdService.hpp"

#include <stdexcept>

namespace services {

using nlohmann::json;

ScriptedAdService::ScriptedAdService(Dispatcher dispatch, const json& script) : dispatch_(std::move(dispatch)) {
    if (!dispatch_) throw std::invalid_argument("ScriptedAdService needs a dispatcher");
    if (!script.is_object()) throw std::invalid_argument("ads script must be a JSON object, got " + script.dump());
    // Unknown keys are rejected, so a misspelt one cannot silently leave a default in force.
    for (const auto& [key, value] : script.items()) {
        if (key == "ready") {
            if (!value.is_boolean()) throw std::invalid_argument("ads script: \"ready\" must be true or false");
            ready_ = value.get<bool>();
        } else if (key == "result") {
            // A value that is not a string becomes nullopt and shares the error of an unknown
            // name.
            const auto result = value.is_string() ? adResultFromName(value.get<std::string>()) : std::nullopt;
            if (!result)
                throw std::invalid_argument("ads script: \"result\" must be \"finished\", \"skipped\" or \"failed\"");
            result_ = *result;
        } else {
            throw std::invalid_argument("ads script: unknown key \"" + key + "\" (known: ready, result)");
        }
    }
}

void ScriptedAdService::initialise(const std::string& gameId, bool testMode) {
    calls_.push_back({{"call", "initialise"}, {"gameId", gameId}, {"testMode", testMode}});
}

// Kept apart from isReady() so that show() can check without adding an "isReady" entry to calls_.
bool ScriptedAdService::canShow(const std::string& placement) const {
    return ready_ && !*showing_ && placement == kRewardedVideo;
}

bool ScriptedAdService::isReady(const std::string& placement) {
    const bool ready = canShow(placement);
    calls_.push_back({{"call", "isReady"}, {"placement", placement}, {"ready", ready}});
    return ready;
}

void ScriptedAdService::show(const std::string& placement, ResultCallback onResult) {
    if (!onResult) throw std::invalid_argument("ScriptedAdService::show needs a result callback");
    // Fixed here, so a setResult() before delivery does not alter this show.
    const AdResult result = canShow(placement) ? result_ : AdResult::Failed;
    calls_.push_back({{"call", "show"}, {"placement", placement}, {"result", adResultName(result)}});
    if (result != AdResult::Failed) *showing_ = true;  // a failed show opens no video
    dispatch_([showing = showing_, result, onResult = std::move(onResult)] {
        // Cleared before the callback, which may therefore show the next video itself. A failed
        // show leaves the flag alone, as it may belong to a video still open.
        if (result != AdResult::Failed) *showing = false;
        onResult(result);
    });
}

}  // namespace services
