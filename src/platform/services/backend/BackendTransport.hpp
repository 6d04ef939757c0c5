#pragma once
#include <string>
#include <vector>

#include "platform/services/backend/Backend.hpp"

namespace services {

struct TransportLogin {
    std::string sessionToken;
    LoginResult result;
};

// The blocking half of a backend: one call, one answer, on a worker thread. Failures throw
// BackendError. Implementations are safe to call from several worker threads at once.
class BackendTransport {
public:
    virtual ~BackendTransport() = default;

    virtual TransportLogin login(const LoginRequest& request) = 0;
    virtual void updateDisplayName(const std::string& token, const std::string& name) = 0;
    // With `expected`, only while each of its keys still holds the value given there.
    virtual void writeUserData(const std::string& token, const UserData& entries, const UserData& expected) = 0;
    virtual UserData readUserData(const std::string& token) = 0;
    virtual void updateStatistic(const std::string& token, const std::string& name, std::int32_t value) = 0;
    virtual std::vector<LeaderboardEntry> readLeaderboard(const std::string& token, const std::string& statistic,
                                                          int start, int maxEntries) = 0;
};

}  // namespace services
