// What the server has acknowledged survives the server being killed outright.
#include <gtest/gtest.h>

#include "backend/BackendCalls.hpp"
#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"

#include <atomic>
#include <thread>

namespace backend_test {
namespace {

// The parameter picks the database behind the server, so each test runs once against SQLite and
// once against PostgreSQL.
class ServerDurability : public testing::TestWithParam<Target> {};

TEST_P(ServerDurability, AnAcknowledgedWriteSurvivesKill9AndARestart) {
    MainThread main;
    BackendEnvironment environment(GetParam());
    {
        // This client belongs to the first server process and goes away with the block; a new one
        // is made after the restart.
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
    // Logging in without permission to create proves that the account itself survived. With
    // creation allowed, a lost account would quietly be made again.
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

// Writers committed together by the group commit: each writer counts up one key of its own and
// remembers the last count the server acknowledged; the server is killed while they write.
TEST_P(ServerDurability, NoAcknowledgedWriteOf64ConcurrentWritersIsLostToKill9) {
    constexpr int kWriters = 64;
    // All the logins come from one address and the writers post without a pause. Raised bursts
    // keep the limits from refusing them, as any answer other than 200 ends a writer.
    BackendEnvironment environment(GetParam(), {"--login-burst", "100000", "--account-login-burst", "100000",
                                                "--session-burst", "100000"});
    const std::string url = environment.server().url();
    std::vector<std::string> tokens;
    for (int i = 0; i < kWriters; ++i) {
        tokens.push_back(rawLogin(url, "many" + std::to_string(i), true));
        ASSERT_FALSE(tokens.back().empty());
    }
    // Each thread touches only its own elements, and the main thread reads them after joining, so
    // no lock is needed. Only the shared total is atomic.
    std::vector<int> acknowledged(kWriters, 0), sent(kWriters, 0);
    std::atomic<int> writes{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] {
            httplib::Client client(url);
            // Bounds the wait for an answer that the killed server will not give, so that the join
            // below comes to an end.
            client.set_read_timeout(5);
            const httplib::Headers headers = {{"Authorization", "Bearer " + tokens[i]}};
            for (int n = 1;; ++n) {
                // Noted before the request goes out, because the server may store a write and be
                // killed before it answers.
                sent[i] = n;
                const auto body = nlohmann::json{{"data", {{"ptの所持数", std::to_string(n)}}}}.dump();
                const auto result = client.Post("/v1/user-data", headers, body, "application/json");
                if (!result || result->status != 200) return;
                acknowledged[i] = n;
                ++writes;
            }
        });
    // Killed in the middle of the writing, with batches on their way to the disk.
    while (writes < kWriters * 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // By now 64 * 5 = 320 writes are acknowledged in total, though not necessarily five from each
    // writer.
    environment.server().kill9();
    for (auto& writer : writers) writer.join();

    environment.startServer();
    // The address is asked for again after the restart instead of relying on the old one.
    const std::string again = environment.server().url();
    for (int i = 0; i < kWriters; ++i) {
        SCOPED_TRACE("writer " + std::to_string(i));
        const std::string token = rawLogin(again, "many" + std::to_string(i), false);
        const auto stored = rawRequest(again, "GET", "/v1/user-data", "Bearer " + token, "").body["data"];
        // No stored key counts as 0, which is right only for a writer that had nothing
        // acknowledged.
        const int value = stored.contains("ptの所持数") ? std::stoi(stored["ptの所持数"].get<std::string>()) : 0;
        // With 7 acknowledged and 8 sent, a stored 7 or 8 passes: the eighth may or may not have
        // been committed. A 6 would be a lost write, and a 9 one that was never sent.
        EXPECT_GE(value, acknowledged[i]) << "an acknowledged write was lost";
        EXPECT_LE(value, sent[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerDurability, testing::Values(Target::HttpSqlite, Target::HttpPostgres),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
}  // namespace backend_test
