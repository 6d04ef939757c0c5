#pragma once
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/backend/Backend.hpp"

namespace services {

// A backend for tests and headless runs. It keeps a small account in memory, checks requests
// by the server's own rules, logs every request, and lets a test decide per operation whether
// calls succeed or fail. Set up from JSON (every field optional):
//
//   "accounts":     ["abc12345"]            custom ids that already have an account
//   "displayName":  "たまご"                 the name a profile login returns; a name update sets it
//   "namesInUse":   ["ゆでたま"]             names that belong to other players (update: name_in_use)
//   "userData":     {"ptの所持数": "100"}    the stored user data
//   "statistics":   {"AllUserRanking_Stage1": 900}
//   "leaderboards": {"AllUserRanking_Stage1": [{"displayName": "A", "value": 10}, …]}  in rank order
//   "loggedIn":     false                   whether a login already succeeded in this run
//   "changesAfterRead": [{"ptの付与": "800"}] user data someone else (the operator) writes right
//                                           after the player's 1st, 2nd, … read was answered
//   "outcomes":     {"login": [{"newlyCreated": false}, "ok"],
//                    "writeUserData": {"error": {"code": "network_failure", "message": "timeout"}}}
//
// Operations: login, updateDisplayName, writeUserData, readUserData, updateStatistic,
// readLeaderboard. An outcome is "ok" (behave normally), {"error": {"code", "message"}} (fail
// with that report) or, for login, {"newlyCreated": b} (succeed reporting b). A single outcome
// applies to every call; a list is used one per call, and calls after it behave normally.
// Without an outcome: a login without create-account for an id not in "accounts" fails with
// account_not_found, and calls before a delivered login fail with unauthorized, as the real
// service does. Callbacks go through the dispatcher like every backend's.
class ScriptedBackend : public Backend {
public:
    // Throws std::invalid_argument naming the field ("outcomes.login[1]: …") for a bad set-up.
    ScriptedBackend(const nlohmann::json& config, Dispatcher dispatcher);

    void loginWithCustomId(const LoginRequest& request, std::function<void(const LoginResult&)> onSuccess,
                           ErrorCallback onError) override;
    void updateDisplayName(const std::string& name, std::function<void()> onSuccess, ErrorCallback onError) override;
    void writeUserData(const UserData& entries, std::function<void()> onSuccess, ErrorCallback onError) override;
    // Logged as a "writeUserData" request with its "expected" values; scripted as one.
    void writeUserDataIf(const UserData& expected, const UserData& entries, std::function<void()> onSuccess,
                         ErrorCallback onError) override;
    void readUserData(std::function<void(const UserData&)> onSuccess, ErrorCallback onError) override;
    void updateStatistic(const std::string& name, std::int32_t value, std::function<void()> onSuccess,
                         ErrorCallback onError) override;
    void readLeaderboard(const std::string& statistic, int start, int maxEntries,
                         std::function<void(const std::vector<LeaderboardEntry>&)> onSuccess,
                         ErrorCallback onError) override;
    bool isLoggedIn() const override { return *loggedIn_; }

    // Every request so far, in order, each with its outcome ("ok" or the error code).
    const nlohmann::json& requests() const { return requests_; }
    // {"requests": […], "accounts", "displayName", "userData", "statistics"} for a run's dump.
    nlohmann::json dump() const;

private:
    struct Outcome {
        std::optional<BackendError> error;
        std::optional<bool> newlyCreated;
    };
    struct Script {
        std::deque<Outcome> queued;
        std::optional<Outcome> always;
    };

    Outcome nextOutcome(const std::string& operation);
    // Logs the request with its result and hands the callback to the main thread.
    void finish(nlohmann::json request, const std::optional<BackendError>& error, std::function<void()> onSuccess,
                const ErrorCallback& onError);
    std::optional<BackendError> checkSession() const;

    Dispatcher dispatcher_;
    std::set<std::string> accounts_;
    std::string displayName_;
    std::set<std::string> namesInUse_;
    UserData userData_;
    std::deque<UserData> changesAfterRead_;
    std::map<std::string, std::int32_t> statistics_;
    std::map<std::string, std::vector<LeaderboardEntry>> leaderboards_;
    std::map<std::string, Script> scripts_;
    // Shared with deliveries still queued when the backend goes.
    std::shared_ptr<bool> loggedIn_;
    nlohmann::json requests_ = nlohmann::json::array();
};

}  // namespace services
