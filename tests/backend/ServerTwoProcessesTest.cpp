// Two server processes on one PostgreSQL database, driven alternately by one client: they
// share sessions, data, leaderboards and login budgets, as servers behind a load balancer must.
#include <gtest/gtest.h>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"

namespace backend_test {
namespace {

using nlohmann::json;

TEST(ServerTwoProcesses, OnePostgresDatabaseMakesThemOneServer) {
    const std::vector<std::string> arguments = {"--login-burst", "6", "--login-rate", "0.001"};
    BackendEnvironment environment(Target::HttpPostgres, arguments);
    std::vector<std::string> second = {"--secret", environment.secretFile().string()};
    second.insert(second.end(), arguments.begin(), arguments.end());
    ServerProcess other(environment.storageLocation(), second, environment.serverLog());
    const std::string urls[2] = {environment.server().url(), other.url()};

    // A session made by one is good on the other; writes through either meet in one map.
    const std::string alice = "Bearer " + rawLogin(urls[0], "twoproc1", true);
    const std::string bob = "Bearer " + rawLogin(urls[1], "twoproc2", true);
    ASSERT_EQ(rawRequest(urls[1], "POST", "/v1/display-name", alice, R"({"displayName":"ありす"})").status, 200);
    ASSERT_EQ(rawRequest(urls[0], "POST", "/v1/display-name", bob, R"({"displayName":"ぼぶお"})").status, 200);
    EXPECT_EQ(rawRequest(urls[1], "POST", "/v1/display-name", bob, R"({"displayName":"ありす"})").status, 409)
        << "a name taken through the other process is taken";
    for (int i = 0; i < 6; ++i) {
        const json data = {{"data", {{"ステージのプレイ回数_0" + std::to_string(i % 3 + 1), std::to_string(i)}}}};
        ASSERT_EQ(rawRequest(urls[i % 2], "POST", "/v1/user-data", alice, data.dump()).status, 200);
    }
    const json expected = {{"ステージのプレイ回数_01", "3"}, {"ステージのプレイ回数_02", "4"}, {"ステージのプレイ回数_03", "5"}};
    EXPECT_EQ(rawRequest(urls[0], "GET", "/v1/user-data", alice, "").body["data"], expected);
    EXPECT_EQ(rawRequest(urls[1], "GET", "/v1/user-data", alice, "").body["data"], expected);

    ASSERT_EQ(rawRequest(urls[0], "POST", "/v1/statistics", alice, R"({"name":"AllUserRanking_Stage4","value":300})").status, 200);
    ASSERT_EQ(rawRequest(urls[1], "POST", "/v1/statistics", bob, R"({"name":"AllUserRanking_Stage4","value":500})").status, 200);
    const std::string board = "/v1/leaderboard?statistic=AllUserRanking_Stage4";
    const json entries = rawRequest(urls[0], "GET", board, alice, "").body["entries"];
    EXPECT_EQ(entries, (json{{{"position", 0}, {"displayName", "ぼぶお"}, {"value", 500}},
                             {{"position", 1}, {"displayName", "ありす"}, {"value", 300}}}));
    EXPECT_EQ(rawRequest(urls[1], "GET", board, bob, "").body["entries"], entries);

    // A logout through one ends the session on both.
    const std::string spare = "Bearer " + rawLogin(urls[1], "twoproc1", false);
    ASSERT_EQ(rawRequest(urls[0], "POST", "/v1/logout", spare, "").status, 200);
    EXPECT_EQ(rawRequest(urls[1], "GET", "/v1/user-data", spare, "").status, 401);

    // Both count one login budget for this address: six were allowed, three are spent above.
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i)
        statuses.push_back(rawRequest(urls[i % 2], "POST", "/v1/login", "", R"({"customId":"twoproc3","createAccount":true})").status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
}

}  // namespace
}  // namespace backend_test
