// Sessions: a player keeps a bounded number of them, and a logout ends one.
#include <gtest/gtest.h>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"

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

INSTANTIATE_TEST_SUITE_P(Servers, ServerSessions, testing::Values(Target::HttpSqlite, Target::HttpPostgres),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
}  // namespace backend_test
