#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/services/AdService.hpp"
#include "platform/services/Dispatcher.hpp"

namespace services {

// An ad service that plays no video, for tests and headless runs. The script
// {"ready": true, "result": "finished"} (both optional; those are the defaults) says whether
// "rewardedVideo" is ready and how every show ends. Like a real service it has no other
// placement, fails a show that is not ready, and is not ready again until the open video's
// result has been delivered. Every call is kept as JSON for the dump.
class ScriptedAdService : public AdService {
public:
    // Throws std::invalid_argument for a script that is not as above.
    explicit ScriptedAdService(Dispatcher dispatch, const nlohmann::json& script = nlohmann::json::object());

    void initialise(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement) override;
    void show(const std::string& placement, ResultCallback onResult) override;

    void setReady(bool ready) { ready_ = ready; }
    void setResult(AdResult result) { result_ = result; }
    // [{"call": "initialise" | "isReady" | "show", ...}, ...] in the order made.
    const nlohmann::json& calls() const { return calls_; }

private:
    bool canShow(const std::string& placement) const;

    Dispatcher dispatch_;
    bool ready_ = true;
    AdResult result_ = AdResult::Finished;
    // Shared with the pending callback, which may run after this service is gone.
    std::shared_ptr<bool> showing_ = std::make_shared<bool>(false);
    nlohmann::json calls_ = nlohmann::json::array();
};

}  // namespace services
