/*
 * Converts recorded backend answers to JSON and back. toJson() and fromJson() handle the envelope
 * of call, operation and frame with either an error or a result; the of… functions and their
 * counterparts build and read the result inside it. The two directions must agree on keys and on
 * the order of leaderboard columns.
 */
#include "platform/services/backend/BackendAnswer.hpp"

#include <stdexcept>

namespace services {

nlohmann::json BackendAnswer::toJson() const {
    nlohmann::json j = {{"call", call}, {"operation", operation}, {"frame", frame}};
    // Stores message(), not what(): what() already starts with the code, and fromJson() would put
    // the code in front a second time.
    if (error) j["error"] = {{"code", BackendError::codeName(error->code())}, {"message", error->message()}};
    else j["result"] = result;
    return j;
}

BackendAnswer BackendAnswer::fromJson(const nlohmann::json& j) {
    BackendAnswer a;
    try {
        a.call = j.at("call").get<int>();
        a.operation = j.at("operation").get<std::string>();
        a.frame = j.at("frame").get<std::int64_t>();
        // An error wins if both keys are present, and the result is then ignored. With neither
        // key, at("result") throws and the answer is refused.
        if (j.contains("error")) {
            const auto& e = j.at("error");
            a.error.emplace(BackendError::codeFromName(e.at("code").get<std::string>()), e.at("message").get<std::string>());
        } else {
            a.result = j.at("result");
            if (!a.result.is_object()) throw std::invalid_argument("result is not an object");
        }
    } catch (const nlohmann::json::exception& e) {
        // Missing keys and wrong types surface here as the one exception type callers have to
        // handle.
        throw std::invalid_argument(std::string("a backend answer: ") + e.what());
    }
    if (a.call < 0 || a.frame < 0) throw std::invalid_argument("a backend answer has a negative call or frame");
    return a;
}

nlohmann::json BackendAnswer::ofLogin(const LoginResult& r) {
    nlohmann::json j = {{"newlyCreated", r.newlyCreated}};
    if (r.displayName) j["displayName"] = *r.displayName;
    return j;
}

LoginResult BackendAnswer::login(const nlohmann::json& result) {
    LoginResult r;
    r.newlyCreated = result.at("newlyCreated").get<bool>();
    // A missing name stays nullopt, distinct from an empty one.
    if (result.contains("displayName")) r.displayName = result.at("displayName").get<std::string>();
    return r;
}

nlohmann::json BackendAnswer::ofUserData(const UserData& data) { return {{"userData", data}}; }

UserData BackendAnswer::userData(const nlohmann::json& result) { return result.at("userData").get<UserData>(); }

nlohmann::json BackendAnswer::ofLeaderboard(const std::vector<LeaderboardEntry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    // Each entry becomes an array such as [0, "abc", 50], read back by index in leaderboard().
    for (const auto& e : entries) list.push_back({e.position, e.displayName, e.value});
    return {{"entries", list}};
}

std::vector<LeaderboardEntry> BackendAnswer::leaderboard(const nlohmann::json& result) {
    std::vector<LeaderboardEntry> entries;
    for (const auto& e : result.at("entries"))
        entries.push_back({e.at(0).get<int>(), e.at(1).get<std::string>(), e.at(2).get<std::int32_t>()});
    return entries;
}

}  // namespace services
