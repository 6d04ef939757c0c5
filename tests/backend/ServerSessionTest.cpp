// Sessions: a player keeps a bounded number of them, a logout ends one, and those of tokens an
// earlier server handed out still count.
#include <gtest/gtest.h>

#include <chrono>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"
#include "server/api/SecureRandom.hpp"
#include "server/api/Sha256.hpp"
#include "server/storage/Storage.hpp"

namespace backend_test {
namespace {

int readStatus(const std::string& url, const std::string& token) {
    return rawRequest(url, "GET", "/v1/user-data", "Bearer " + token, "").status;
}

class ServerSessions : public testing::TestWithParam<Target> {};

TEST_P(ServerSessions, ANewLoginPastTheCapEndsTheOldestSession) {
    BackendEnvironment environment(GetParam(), {"--login-burst", "100000", "--max-sessions", "3"});
    const std::string url = environment.server().url();
    std::vector<std::string> tokens;
    for (int i = 0; i < 5; ++i) {
        tokens.push_back(rawLogin(url, "sess0001", i == 0));
        ASSERT_FALSE(tokens.back().empty());
    }
    std::vector<int> statuses;
    for (const auto& token : tokens) statuses.push_back(readStatus(url, token));
    EXPECT_EQ(statuses, (std::vector<int>{401, 401, 200, 200, 200}));
    // Another player's sessions are not counted against this one's.
    const std::string other = rawLogin(url, "sess0002", true);
    EXPECT_EQ(readStatus(url, other), 200);
    EXPECT_EQ(readStatus(url, tokens[2]), 200);
}

TEST_P(ServerSessions, LogoutEndsOnlyTheSessionItCarries) {
    BackendEnvironment environment(GetParam());
    const std::string url = environment.server().url();
    const std::string first = rawLogin(url, "sess0003", true), second = rawLogin(url, "sess0003", false);
    const RawReply out = rawRequest(url, "POST", "/v1/logout", "Bearer " + first, "");
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(readStatus(url, first), 401);
    EXPECT_EQ(readStatus(url, second), 200);
    EXPECT_EQ(rawRequest(url, "POST", "/v1/logout", "Bearer " + first, "").status, 401) << "a second logout finds nothing";
}

// Servers before this one handed out tokens of 64 random hex digits and kept their sessions under
// the token's SHA-256 alone: those sessions go on after an upgrade until they expire.
TEST_P(ServerSessions, ASessionOfAnEarlierServersTokenLastsUntilItExpires) {
    BackendEnvironment environment(GetParam());
    const std::string url = environment.server().url();
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string live = server::SecureRandom::hex(32), expired = server::SecureRandom::hex(32);
    {
        const auto earlier = server::Storage::open(environment.storageLocation(), 1);
        ASSERT_TRUE(earlier->logIn(environment.digestsOf("sess0004"), true, {server::Sha256::hex(live), now + 3600, now, 20}));
        ASSERT_TRUE(earlier->logIn(environment.digestsOf("sess0004"), false, {server::Sha256::hex(expired), now - 1, now, 20}));
    }
    EXPECT_EQ(readStatus(url, live), 200);
    EXPECT_EQ(readStatus(url, expired), 401);
    std::string other = live;
    other[10] = other[10] == '0' ? '1' : '0';
    EXPECT_EQ(readStatus(url, other), 401);
    // The player's next login gets a token of today's form; the earlier session lives on beside it.
    const std::string current = rawLogin(url, "sess0004", false);
    EXPECT_EQ(current.size(), 80u);
    EXPECT_EQ(readStatus(url, current), 200);
    EXPECT_EQ(readStatus(url, live), 200);
    EXPECT_EQ(rawRequest(url, "POST", "/v1/logout", "Bearer " + live, "").status, 200);
    EXPECT_EQ(readStatus(url, live), 401);
    EXPECT_EQ(readStatus(url, current), 200);
}

// The player is found only in the write that moves it to the keyed hash: its session and the
// end of its oldest ones happen there too.
TEST_P(ServerSessions, APlayerMovedFromThePlainDigestAtLoginKeepsTheCap) {
    BackendEnvironment environment(GetParam(), {"--max-sessions", "3"});
    const std::string url = environment.server().url();
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string plain = server::Sha256::hex("sess0005");
    std::vector<std::string> earlier;
    {
        const auto older = server::Storage::open(environment.storageLocation(), 1);
        for (int i = 0; i < 3; ++i) {
            earlier.push_back(server::SecureRandom::hex(32));
            ASSERT_TRUE(older->logIn({plain, plain}, i == 0, {server::Sha256::hex(earlier.back()), now + 3600, now, 20}));
        }
    }
    const std::string current = rawLogin(url, "sess0005", false);
    ASSERT_EQ(current.size(), 80u) << "the player was not found under its plain digest";
    EXPECT_EQ(readStatus(url, earlier[0]), 401);
    EXPECT_EQ(readStatus(url, earlier[1]), 200);
    EXPECT_EQ(readStatus(url, earlier[2]), 200);
    EXPECT_EQ(readStatus(url, current), 200);
    // Found by the reader from now on, and the cap still holds.
    const std::string next = rawLogin(url, "sess0005", false);
    EXPECT_EQ(readStatus(url, earlier[1]), 401);
    EXPECT_EQ(readStatus(url, next), 200);
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerSessions, testing::Values(Target::HttpSqlite, Target::HttpPostgres),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
}  // namespace backend_test
