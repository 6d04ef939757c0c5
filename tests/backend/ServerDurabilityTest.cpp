// What the server has acknowledged survives the server being killed outright.
#include <gtest/gtest.h>

#include "backend/BackendCalls.hpp"
#include "backend/BackendEnvironment.hpp"

namespace backend_test {
namespace {

class ServerDurability : public testing::TestWithParam<Target> {};

TEST_P(ServerDurability, AnAcknowledgedWriteSurvivesKill9AndARestart) {
    MainThread main;
    BackendEnvironment environment(GetParam());
    {
        auto before = environment.client(main.dispatcher());
        ASSERT_TRUE(login(main, *before, "durable1", true).ok());
        ASSERT_TRUE(updateDisplayName(main, *before, "のこるなまえ").ok());
        ASSERT_TRUE(writeUserData(main, *before, {{"ptの所持数", "4321"}, {"ステージのクリア状況", "3"}}).ok());
        ASSERT_TRUE(updateStatistic(main, *before, "AllUserRanking_Stage1", 777).ok());
        // The last answer is in; nothing is given time to flush.
        environment.server().kill9();
    }
    environment.startServer();

    auto after = environment.client(main.dispatcher());
    const auto again = login(main, *after, "durable1", false, true);
    ASSERT_TRUE(again.ok()) << again.describe();
    EXPECT_EQ(again.value->displayName, std::optional<std::string>("のこるなまえ"));
    const auto data = readUserData(main, *after);
    ASSERT_TRUE(data.ok()) << data.describe();
    EXPECT_EQ(*data.value, (services::UserData{{"ptの所持数", "4321"}, {"ステージのクリア状況", "3"}}));
    const auto board = readLeaderboard(main, *after, "AllUserRanking_Stage1");
    ASSERT_TRUE(board.ok()) << board.describe();
    ASSERT_EQ(board.value->size(), 1u);
    EXPECT_EQ(board.value->front().displayName, "のこるなまえ");
    EXPECT_EQ(board.value->front().value, 777);
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerDurability, testing::Values(Target::HttpSqlite, Target::HttpPostgres),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
}  // namespace backend_test
