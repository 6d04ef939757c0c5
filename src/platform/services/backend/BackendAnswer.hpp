#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/backend/Backend.hpp"

namespace services {

// One answer of the backend as a replay keeps it: the number of the call in its sortie (counted
// from 0, every operation together), the operation, the frame the answer arrived in, and what it
// said, an error or the operation's result:
//   {"call": 0, "operation": "readUserData", "frame": 812, "result": {"userData": {"k": "v"}}}
//   {"call": 1, "operation": "writeUserData", "frame": 815, "error": {"code": "network_failure", "message": "…"}}
// Results: login {"newlyCreated", "displayName"?}, readUserData {"userData"}, readLeaderboard
// {"entries": [[position, name, value], …]}, isLoggedIn {"loggedIn"}, the others {}.
struct BackendAnswer {
    int call = 0;
    std::string operation;
    std::int64_t frame = 0;
    std::optional<BackendError> error;
    nlohmann::json result = nlohmann::json::object();

    nlohmann::json toJson() const;
    // Throws std::invalid_argument saying which field is wrong.
    static BackendAnswer fromJson(const nlohmann::json& j);

    static nlohmann::json ofLogin(const LoginResult& r);
    static LoginResult login(const nlohmann::json& result);
    static nlohmann::json ofUserData(const UserData& data);
    static UserData userData(const nlohmann::json& result);
    static nlohmann::json ofLeaderboard(const std::vector<LeaderboardEntry>& entries);
    static std::vector<LeaderboardEntry> leaderboard(const nlohmann::json& result);
};

}  // namespace services
