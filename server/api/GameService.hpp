#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/api/KeyedHash.hpp"
#include "server/api/ServiceRules.hpp"
#include "server/storage/Storage.hpp"

namespace server {

struct LoginRequest {
    std::string customId;
    bool createAccount = false;
    bool wantProfile = false;
};

struct LoginReply {
    std::string sessionToken;
    bool newlyCreated = false;
    std::optional<std::string> displayName;  // only when the profile was asked for
};

struct LeaderboardEntry {
    int position = 0;  // 0-based
    std::string displayName;
    std::int32_t value = 0;
};

// The backend's operations, whatever carries them (HTTP in the server, a direct call in the
// game's embedded backend). Every input is checked here, so both paths refuse the same things.
// Login hands out a session token; the other calls need it. Refusals throw ServiceError,
// storage failures StorageError. Safe from many threads when the storage is. The calls come
// twice, like the storage's: ...Async checks the input, queues the work and reports to its
// Completion when a write is durable or a read is answered (or refused, or failed), perhaps
// from another thread; the plain form waits.
class GameService {
public:
    static constexpr std::int64_t kSessionSeconds = 24 * 60 * 60;

    // idKey keys the hash custom ids are kept under (ServerSecret).
    GameService(Storage& storage, ServiceRules rules, std::string idKey);

    // The digests a custom id is looked up by.
    IdDigests digestsOf(const std::string& customId) const;

    // Throws StorageError when the storage does not answer.
    void checkReady();
    // Takes one login from the account's budget; false when it is spent. It may fail with the
    // refusal of a budget taken with it.
    using AccountBudget = std::function<void(Completion<bool>)>;
    // digests: digestsOf(request.customId), which the caller may have needed already. The player
    // is looked up while the budget answers, and the login goes on only when it allows it.
    void loginAsync(const LoginRequest& request, IdDigests digests, AccountBudget accountBudget,
                    Completion<LoginReply> done);
    LoginReply login(const LoginRequest& request);
    void logoutAsync(const std::string& token, Completion<void> done);
    void logout(const std::string& token);
    void updateDisplayNameAsync(const std::string& token, const std::string& name, Completion<void> done);
    void updateDisplayName(const std::string& token, const std::string& name);
    // With `expected`, only while each of its keys still holds the value given there (a missing
    // key holds "0"): a value someone else may change between the player's read and this write.
    void writeUserDataAsync(const std::string& token, UserData entries, const UserData& expected, Completion<void> done);
    void writeUserData(const std::string& token, const UserData& entries, const UserData& expected = {});
    void readUserDataAsync(const std::string& token, Completion<UserData> done);
    UserData readUserData(const std::string& token);
    void updateStatisticAsync(const std::string& token, const std::string& name, std::int32_t value,
                              Completion<void> done);
    void updateStatistic(const std::string& token, const std::string& name, std::int32_t value);
    using Leaderboard = std::vector<LeaderboardEntry>;
    void leaderboardAsync(const std::string& token, const std::string& statistic, int start, int maxEntries,
                          Completion<Leaderboard> done);
    Leaderboard leaderboard(const std::string& token, const std::string& statistic, int start, int maxEntries);

private:
    // The second step of a login: its session, for the player the look-up found or resolved now.
    void logIn(PlayerLookup found, IdDigests digests, bool create, bool wantProfile,
               const Completion<LoginReply>& done);
    void checkLeaderboardRead(const std::string& statistic, int start, int maxEntries) const;
    // The key a session is kept under; refused when there is no token or it cannot be one.
    static std::string sessionKey(const std::string& token);
    // next(player, done) once the session's player is found; a refusal or failure goes to done.
    template <class R, class Next>
    void asPlayer(const std::string& token, Completion<R> done, Next next);
    // What the write depends on: the operator keys it may send only as they stand, then the
    // values the player expects.
    std::vector<WriteCondition> conditionsOf(const UserData& entries, const UserData& expected) const;

    Storage& storage_;
    ServiceRules rules_;
    KeyedHash idHash_;
};

}  // namespace server
