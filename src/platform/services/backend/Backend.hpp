#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/backend/BackendError.hpp"

namespace services {

using UserData = std::map<std::string, std::string>;

struct LoginRequest {
    std::string customId;
    bool createAccount = false;  // true only when registering a freshly generated id
    bool wantProfile = false;    // also return the profile's display name
};

struct LoginResult {
    bool newlyCreated = false;
    std::optional<std::string> displayName;  // set when the profile was asked for
};

struct LeaderboardEntry {
    int position = 0;  // 0-based
    std::string displayName;
    std::int32_t value = 0;
};

// Hands a callback to the main thread, to run in a later frame. The game passes
// `[&world](auto fn) { world.post(std::move(fn)); }`.
using Dispatcher = std::function<void(std::function<void()>)>;
using ErrorCallback = std::function<void(const BackendError&)>;

// The online account service: custom-id login, display name, user data, statistics and
// leaderboards. Every call returns at once; exactly one of its two callbacks runs later on the
// main thread (through the dispatcher), never inside the call. Several calls may be in flight;
// nothing is retried on the caller's behalf. A call other than login acts for the account of
// the latest login whose success has been delivered.
class Backend {
public:
    virtual ~Backend() = default;

    virtual void loginWithCustomId(const LoginRequest& request, std::function<void(const LoginResult&)> onSuccess,
                                   ErrorCallback onError) = 0;
    virtual void updateDisplayName(const std::string& name, std::function<void()> onSuccess,
                                   ErrorCallback onError) = 0;
    // Keys not in the map keep their stored values.
    virtual void writeUserData(const UserData& entries, std::function<void()> onSuccess, ErrorCallback onError) = 0;
    // The same write, made only while each key of `expected` still holds the value given there
    // (a missing key holds "0"); otherwise nothing is written and the call fails with Conflict.
    // For values that someone else (the operator) may change between a read and the write.
    virtual void writeUserDataIf(const UserData& expected, const UserData& entries, std::function<void()> onSuccess,
                                 ErrorCallback onError) = 0;
    virtual void readUserData(std::function<void(const UserData&)> onSuccess, ErrorCallback onError) = 0;
    virtual void updateStatistic(const std::string& name, std::int32_t value, std::function<void()> onSuccess,
                                 ErrorCallback onError) = 0;
    // Entries in rank order from `start`, at most maxEntries of them.
    virtual void readLeaderboard(const std::string& statistic, int start, int maxEntries,
                                 std::function<void(const std::vector<LeaderboardEntry>&)> onSuccess,
                                 ErrorCallback onError) = 0;
    // Whether a login has succeeded in this run (its success delivered). Asks nothing remote,
    // so it answers at once.
    virtual bool isLoggedIn() const = 0;
};

}  // namespace services
