#include "server/api/GameService.hpp"

#include <algorithm>
#include <chrono>

#include "server/api/InputRules.hpp"
#include "server/api/SecureRandom.hpp"
#include "server/api/ServiceError.hpp"
#include "server/api/Sha256.hpp"

namespace server {
namespace {

constexpr std::size_t kTokenBytes = 32;

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool looksLikeToken(const std::string& token) {
    return token.size() == kTokenBytes * 2 &&
           std::all_of(token.begin(), token.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

GameService::GameService(Storage& storage, ServiceRules rules, std::string idKey)
    : storage_(storage), rules_(std::move(rules)), idHash_(std::move(idKey)) {}

IdDigests GameService::digestsOf(const std::string& customId) const {
    return {idHash_.hex(customId), Sha256::hex(customId)};
}

void GameService::checkReady() { storage_.ping(); }

LoginReply GameService::login(const LoginRequest& request) {
    InputRules::checkCustomId(request.customId);
    const std::string token = SecureRandom::hex(kTokenBytes);
    const std::int64_t now = unixNow();
    const auto player = storage_.logIn(digestsOf(request.customId), request.createAccount,
                                       {Sha256::hex(token), now + kSessionSeconds, now, rules_.maxSessionsPerPlayer});
    if (!player) throw ServiceError(ErrorCode::AccountNotFound, "no account has this custom id");

    LoginReply reply;
    reply.sessionToken = token;
    reply.newlyCreated = player->created;
    if (request.wantProfile) reply.displayName = storage_.displayName(player->id);
    return reply;
}

void GameService::logout(const std::string& token) {
    authenticate(token);
    storage_.endSession(Sha256::hex(token));
}

void GameService::updateDisplayName(const std::string& token, const std::string& name) {
    const PlayerId player = authenticate(token);
    InputRules::checkDisplayName(name);
    if (!storage_.setDisplayName(player, name))
        throw ServiceError(ErrorCode::NameInUse, "the display name is already in use");
}

void GameService::writeUserData(const std::string& token, const UserData& entries, const UserData& expected) {
    const PlayerId player = authenticate(token);
    InputRules::checkUserDataWrite(entries);
    if (!expected.empty()) InputRules::checkUserDataWrite(expected);
    switch (storage_.writeUserData(player, entries, InputRules::kMaxKeysPerPlayer, conditionsOf(entries, expected))) {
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
}

std::vector<WriteCondition> GameService::conditionsOf(const UserData& entries, const UserData& expected) const {
    std::vector<WriteCondition> conditions;
    for (const auto& [key, value] : entries)
        if (!rules_.playerMaySet(key, value)) conditions.push_back({key, value, WriteOutcome::OperatorKeyChanged});
    for (const auto& [key, value] : expected) conditions.push_back({key, value, WriteOutcome::ExpectedValueChanged});
    return conditions;
}

UserData GameService::readUserData(const std::string& token) { return storage_.readUserData(authenticate(token)); }

void GameService::updateStatistic(const std::string& token, const std::string& name, std::int32_t value) {
    const PlayerId player = authenticate(token);
    InputRules::checkStatisticName(name);
    if (!rules_.statistics.contains(name)) throw ServiceError(ErrorCode::InvalidRequest, "there is no statistic of this name");
    if (value < rules_.minStatisticValue || value > rules_.maxStatisticValue)
        throw ServiceError(ErrorCode::InvalidRequest, "a value of this statistic lies between " +
                                                          std::to_string(rules_.minStatisticValue) + " and " +
                                                          std::to_string(rules_.maxStatisticValue));
    storage_.setStatistic(player, name, value);
}

std::vector<LeaderboardEntry> GameService::leaderboard(const std::string& token, const std::string& statistic,
                                                       int start, int maxEntries) {
    authenticate(token);
    InputRules::checkStatisticName(statistic);
    InputRules::checkLeaderboardRange(start, maxEntries);
    if (!rules_.statistics.contains(statistic)) throw ServiceError(ErrorCode::InvalidRequest, "there is no statistic of this name");
    if (start > rules_.maxLeaderboardStart)
        throw ServiceError(ErrorCode::InvalidRequest,
                           "a leaderboard read starts at position " + std::to_string(rules_.maxLeaderboardStart) + " at most");
    const auto rows = storage_.leaderboard(statistic, start, maxEntries);
    std::vector<LeaderboardEntry> entries;
    entries.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        entries.push_back({start + static_cast<int>(i), rows[i].displayName, rows[i].value});
    return entries;
}

PlayerId GameService::authenticate(const std::string& token) {
    if (token.empty()) throw ServiceError(ErrorCode::Unauthorized, "this call needs the session token of a login");
    const auto player = looksLikeToken(token) ? storage_.sessionPlayer(Sha256::hex(token), unixNow()) : std::nullopt;
    if (!player) throw ServiceError(ErrorCode::Unauthorized, "the session token is unknown or has expired; log in again");
    return *player;
}

}  // namespace server
