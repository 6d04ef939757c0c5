/*
 * Carries out the players' operations on an asynchronous storage. Writes go through asPlayer(),
 * which finds the session's player before the input is checked and the change is queued; the two
 * reads hand the session key to the storage along with the query and take an empty result as a
 * missing session. A login starts its budget check and the player lookup together, then issues a
 * token and stores the session under the key that belongs to it. A step refuses by throwing, which
 * reaches the caller's completion as a failure. The blocking versions wait for their asynchronous
 * counterparts.
 */
#include "server/api/GameService.hpp"

#include <algorithm>
#include <chrono>

#include "server/api/InputRules.hpp"
#include "server/api/ServiceError.hpp"
#include "server/api/SessionToken.hpp"
#include "server/api/Sha256.hpp"

namespace server {
namespace {

// Whole seconds of the wall clock, not of a steady one: session times go into the storage and have
// to mean the same after a restart.
std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A malformed, an unknown and an expired token all get this one message, so the answer does not
// tell which it was.
ServiceError unknownSession() {
    return ServiceError(ErrorCode::Unauthorized, "the session token is unknown or has expired; log in again");
}

// What a read for a session found; refused when the session was not there.
template <class T>
T orUnauthorized(std::optional<T> found) {
    if (!found) throw unknownSession();
    // The move is spelled out because *found is not a plain local variable and would be copied on
    // return.
    return std::move(*found);
}

// A write that was not made, as the refusal the player is told.
Completion<WriteOutcome> refusedUnlessWritten(Completion<void> done) {
    return chain<void, WriteOutcome>(std::move(done), [](WriteOutcome outcome) {
        // Returning normally reports success to the caller, so each new outcome needs a case that
        // throws; without one, a write that was not made would be reported as done.
        switch (outcome) {
            case WriteOutcome::Written: return;
            case WriteOutcome::TooManyKeys:
                throw ServiceError(ErrorCode::InvalidRequest, "a player keeps at most " +
                                                                  std::to_string(InputRules::kMaxKeysPerPlayer) +
                                                                  " user-data keys");
            case WriteOutcome::OperatorKeyChanged:
                throw ServiceError(ErrorCode::Forbidden,
                                   "the write changes a key only the operator may change; nothing was written");
            case WriteOutcome::ExpectedValueChanged:
                throw ServiceError(ErrorCode::Conflict,
                                   "a value the write depends on has changed since it was read; nothing was written");
        }
    });
}

}  // namespace

// The storage is kept by reference and has to outlive the service and its pending calls.
GameService::GameService(Storage& storage, ServiceRules rules, std::string idKey)
    : storage_(storage), rules_(std::move(rules)), idHash_(std::move(idKey)) {}

// Runs next with the player of the session. Next receives the completion itself and can pass it to
// a further storage call, where a chain() step could only return a value. The lambda is mutable so
// that next may move out of what it captured.
template <class R, class Next>
void GameService::asPlayer(const std::string& token, Completion<R> done, Next next) {
    // sessionKey() throws for an empty or malformed token before the storage is asked, so that
    // refusal comes straight out of the call and not through done.
    storage_.sessionPlayerAsync(sessionKey(token), unixNow(),
                                andThen<R, std::optional<PlayerId>>(
                                    std::move(done), [next = std::move(next)](std::optional<PlayerId> player,
                                                                              const Completion<R>& done) mutable {
                                        // Without a session, orUnauthorized() throws before next
                                        // is entered, so the input checks in next speak only to
                                        // someone who is logged in.
                                        next(orUnauthorized(std::move(player)), done);
                                    }));
}

// The storage gets these two digests, never the custom id itself. The first depends on the
// service's key, so another key would give other values for the same ids; the second does not.
IdDigests GameService::digestsOf(const std::string& customId) const {
    return {idHash_.hex(customId), Sha256::hex(customId)};
}

void GameService::checkReady() { storage_.ping(); }

void GameService::loginAsync(const LoginRequest& request, IdDigests digests, AccountBudget accountBudget,
                             Completion<LoginReply> done) {
    // login() and other direct callers have not been through the router's check, so the id is
    // checked here again.
    InputRules::checkCustomId(request.customId);
    // A copy, because digests is moved into the last argument and that may happen before the
    // lookup starts. The lambda below refers to this local, so the lookup has to be started before
    // loginAsync() returns.
    const IdDigests lookedUp = digests;
    both<bool, PlayerLookup>(
        std::move(accountBudget),
        [this, &lookedUp](Completion<PlayerLookup> found) { storage_.lookUpAsync(lookedUp, std::move(found)); },
        andThen<LoginReply, std::pair<bool, PlayerLookup>>(
            std::move(done), [this, digests = std::move(digests), create = request.createAccount,
                              wantProfile = request.wantProfile](std::pair<bool, PlayerLookup> answers,
                                                                 const Completion<LoginReply>& done) mutable {
                // Spreading the guesses of one account's id over many addresses is slowed down here.
                if (!answers.first)
                    throw ServiceError(ErrorCode::TooManyRequests,
                                       "too many logins to this account; wait a moment and try again");
                // Creating the account and storing the session come after the budget check, so a
                // refused login does neither.
                logIn(answers.second, std::move(digests), create, wantProfile, done);
            }));
}

void GameService::logIn(PlayerLookup found, IdDigests digests, bool create, bool wantProfile,
                        const Completion<LoginReply>& done) {
    // The token goes only to the client and the key only to the storage. Later calls find the
    // session by deriving the same key from the token in sessionKey().
    auto [token, key] = SessionToken::issue();
    const std::int64_t now = unixNow();
    // One reading of the clock serves both times, so the session ends exactly kSessionSeconds
    // after the start recorded with it.
    NewSession session{std::move(key), now + kSessionSeconds, now, rules_.maxSessionsPerPlayer};
    storage_.logInAsync(found, std::move(digests), create, std::move(session),
                        andThen<LoginReply, std::optional<PlayerLogin>>(
                            done, [this, token = std::move(token), wantProfile](std::optional<PlayerLogin> player,
                                                                                const Completion<LoginReply>& done) {
                                // An empty result means that the id has no account and none was
                                // created for it.
                                if (!player) throw ServiceError(ErrorCode::AccountNotFound, "no account has this custom id");
                                LoginReply reply;
                                reply.sessionToken = token;
                                reply.newlyCreated = player->created;
                                // Without the profile the answer is complete here and saves a
                                // storage call. The display name stays unset, and the router then
                                // leaves the field out.
                                if (!wantProfile) return done(nullptr, std::move(reply));
                                storage_.displayNameAsync(player->id, chain<LoginReply, std::string>(
                                                                          done, [reply](std::string name) {
                                                                              // The captured reply is const in a lambda that is
                                                                              // not mutable, so the name is set on a copy.
                                                                              LoginReply withName = reply;
                                                                              withName.displayName = std::move(name);
                                                                              return withName;
                                                                          }));
                            }));
}

LoginReply GameService::login(const LoginRequest& request) {
    return awaitCompletion<LoginReply>([&](Completion<LoginReply> done) {
        // This budget grants at once and counts nothing, so logins made this way are not limited
        // per account.
        loginAsync(request, digestsOf(request.customId), [](Completion<bool> allowed) { allowed(nullptr, true); },
                   std::move(done));
    });
}

void GameService::logoutAsync(const std::string& token, Completion<void> done) {
    // The key is derived now and captured by value, since the caller's token may be gone when this
    // step runs. Going through asPlayer() first means that logging out an unknown session is
    // refused.
    asPlayer<void>(token, std::move(done), [this, key = sessionKey(token)](PlayerId, const Completion<void>& done) {
        storage_.endSessionAsync(key, done);
    });
}

void GameService::logout(const std::string& token) {
    // Capturing by reference is enough here and in the other blocking versions, because the
    // arguments live until the wait is over.
    awaitCompletion<void>([&](Completion<void> done) { logoutAsync(token, std::move(done)); });
}

void GameService::updateDisplayNameAsync(const std::string& token, const std::string& name, Completion<void> done) {
    asPlayer<void>(token, std::move(done), [this, name](PlayerId player, const Completion<void>& done) {
        InputRules::checkDisplayName(name);
        // The write itself reports a taken name by returning false. Asking beforehand would leave
        // a gap in which another player could take it.
        storage_.setDisplayNameAsync(player, name, chain<void, bool>(done, [](bool changed) {
                                         if (!changed)
                                             throw ServiceError(ErrorCode::NameInUse, "the display name is already in use");
                                     }));
    });
}

void GameService::updateDisplayName(const std::string& token, const std::string& name) {
    awaitCompletion<void>([&](Completion<void> done) { updateDisplayNameAsync(token, name, std::move(done)); });
}

void GameService::writeUserDataAsync(const std::string& token, UserData entries, const UserData& expected,
                                     Completion<void> done) {
    asPlayer<void>(token, std::move(done), [this, entries = std::move(entries), expected](
                                               PlayerId player, const Completion<void>& done) mutable {
        InputRules::checkUserDataWrite(entries);
        // An empty map means no expected values and skips the check; otherwise the expected
        // entries have to meet the same rules as the written ones.
        if (!expected.empty()) InputRules::checkUserDataWrite(expected);
        // The conditions have to be built before the next statement moves entries away.
        std::vector<WriteCondition> conditions = conditionsOf(entries, expected);
        // The conditions travel with the write so that the storage can compare and write in one
        // go. Checking them here first would let another write slip in between.
        storage_.writeUserDataAsync(player, std::move(entries), InputRules::kMaxKeysPerPlayer, std::move(conditions),
                                    refusedUnlessWritten(done));
    });
}

void GameService::writeUserData(const std::string& token, const UserData& entries, const UserData& expected) {
    awaitCompletion<void>(
        [&](Completion<void> done) { writeUserDataAsync(token, entries, expected, std::move(done)); });
}

std::vector<WriteCondition> GameService::conditionsOf(const UserData& entries, const UserData& expected) const {
    std::vector<WriteCondition> conditions;
    // A key that the player may not set is not refused outright: it becomes a condition that the
    // stored value already equals the sent one. A client can thus send back all its data. If a is
    // free and b is not, {a: 1, b: 2} gives one condition, that b is still 2.
    for (const auto& [key, value] : entries)
        if (!rules_.playerMaySet(key, value)) conditions.push_back({key, value, WriteOutcome::OperatorKeyChanged});
    for (const auto& [key, value] : expected) conditions.push_back({key, value, WriteOutcome::ExpectedValueChanged});
    return conditions;
}

void GameService::readUserDataAsync(const std::string& token, Completion<UserData> done) {
    // One storage call checks the session and reads the data. A player whose map is empty still
    // counts as found; only an empty optional is refused.
    storage_.sessionUserDataAsync(sessionKey(token), unixNow(),
                                  chain<UserData, std::optional<UserData>>(std::move(done), orUnauthorized<UserData>));
}

UserData GameService::readUserData(const std::string& token) {
    return awaitCompletion<UserData>([&](Completion<UserData> done) { readUserDataAsync(token, std::move(done)); });
}

void GameService::updateStatisticAsync(const std::string& token, const std::string& name, std::int32_t value,
                                       Completion<void> done) {
    asPlayer<void>(token, std::move(done), [this, name, value](PlayerId player, const Completion<void>& done) {
        InputRules::checkStatisticName(name);
        // The name's form is checked first, then whether the rules list it, and last the value.
        // Both limits are allowed values themselves.
        if (!rules_.statistics.contains(name))
            throw ServiceError(ErrorCode::InvalidRequest, "there is no statistic of this name");
        if (value < rules_.minStatisticValue || value > rules_.maxStatisticValue)
            throw ServiceError(ErrorCode::InvalidRequest, "a value of this statistic lies between " +
                                                              std::to_string(rules_.minStatisticValue) + " and " +
                                                              std::to_string(rules_.maxStatisticValue));
        storage_.setStatisticAsync(player, name, value, done);
    });
}

void GameService::updateStatistic(const std::string& token, const std::string& name, std::int32_t value) {
    awaitCompletion<void>([&](Completion<void> done) { updateStatisticAsync(token, name, value, std::move(done)); });
}

void GameService::leaderboardAsync(const std::string& token, const std::string& statistic, int start,
                                   int maxEntries, Completion<Leaderboard> done) {
    try {
        // Checked before the session is known, because the read below does both in one storage
        // call and leaves no step in between.
        checkLeaderboardRead(statistic, start, maxEntries);
    } catch (const ServiceError&) {
        // Someone without a session is told that first, and learns nothing of the boards.
        asPlayer<Leaderboard>(token, std::move(done),
                              [refusal = std::current_exception()](PlayerId, const Completion<Leaderboard>&) {
                                  // The player is not used; finding one only proves the session.
                                  // The refusal kept from above then becomes the failure of the
                                  // call.
                                  std::rethrow_exception(refusal);
                              });
        return;
    }
    storage_.sessionLeaderboardAsync(
        sessionKey(token), unixNow(), statistic, start, maxEntries,
        chain<Leaderboard, std::optional<Storage::Board>>(std::move(done), [start](std::optional<Storage::Board> found) {
            const Storage::Board rows = orUnauthorized(std::move(found));
            Leaderboard entries;
            entries.reserve(rows.size());
            // Positions count from the requested start: with start 20 the third row, i = 2, gets
            // 22. Rows with equal values still get different positions.
            for (std::size_t i = 0; i < rows.size(); ++i)
                entries.push_back({start + static_cast<int>(i), rows[i].displayName, rows[i].value});
            return entries;
        }));
}

GameService::Leaderboard GameService::leaderboard(const std::string& token, const std::string& statistic, int start,
                                                  int maxEntries) {
    return awaitCompletion<Leaderboard>([&](Completion<Leaderboard> done) {
        leaderboardAsync(token, statistic, start, maxEntries, std::move(done));
    });
}

void GameService::checkLeaderboardRead(const std::string& statistic, int start, int maxEntries) const {
    InputRules::checkStatisticName(statistic);
    InputRules::checkLeaderboardRange(start, maxEntries);
    if (!rules_.statistics.contains(statistic)) throw ServiceError(ErrorCode::InvalidRequest, "there is no statistic of this name");
    // A start equal to the limit is still allowed. This keeps a client from making the storage
    // skip any number of rows.
    if (start > rules_.maxLeaderboardStart)
        throw ServiceError(ErrorCode::InvalidRequest,
                           "a leaderboard read starts at position " + std::to_string(rules_.maxLeaderboardStart) + " at most");
}

std::string GameService::sessionKey(const std::string& token) {
    if (token.empty()) throw ServiceError(ErrorCode::Unauthorized, "this call needs the session token of a login");
    auto key = SessionToken::keyOf(token);
    // A token that cannot be turned into a key is answered like an unknown session and costs no
    // storage call.
    if (!key) throw unknownSession();
    return std::move(*key);
}

}  // namespace server
