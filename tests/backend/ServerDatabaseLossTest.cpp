// A PostgreSQL server that drops every connection (a restart, a failover): the requests caught
// on a lost connection are refused as unavailable, none is answered wrongly, and reads and writes
// come back by themselves on new connections.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"

namespace backend_test {
namespace {

using nlohmann::json;

TEST(ServerDatabaseLoss, RequestsOnLostConnectionsAreRefusedAndTheRestComeBack) {
    BackendEnvironment environment(Target::HttpPostgres);
    const std::string url = environment.server().url();
    const std::string player = "Bearer " + rawLogin(url, "lossplayer", true);
    ASSERT_EQ(rawRequest(url, "POST", "/v1/user-data", player, R"({"data":{"たまご":"1"}})").status, 200);
    ASSERT_EQ(rawRequest(url, "POST", "/v1/statistics", player, R"({"name":"AllUserRanking_Stage1","value":700})").status, 200);
    const std::string board = "/v1/leaderboard?statistic=AllUserRanking_Stage1";
    const json entries = rawRequest(url, "GET", board, player, "").body["entries"];
    ASSERT_EQ(entries.size(), 1u);

    // Three times over, so that connections opened again are lost again. Each round: two reads of
    // each kind (the event threads take turns with new connections) and a write; a loss is over
    // when a whole round answers 200.
    std::set<int> statuses;
    for (int loss = 1; loss <= 3; ++loss) {
        environment.database().endConnections();
        bool back = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        for (int round = 1; !back && std::chrono::steady_clock::now() < deadline; ++round) {
            back = true;
            for (int i = 0; i < 2; ++i) {
                const auto data = rawRequest(url, "GET", "/v1/user-data", player, "");
                statuses.insert(data.status);
                if (data.status == 200) {
                    EXPECT_EQ(data.body["data"].value("たまご", ""), "1") << "loss " << loss << ", round " << round;
                }
                const auto ranks = rawRequest(url, "GET", board, player, "");
                statuses.insert(ranks.status);
                if (ranks.status == 200) {
                    EXPECT_EQ(ranks.body["entries"], entries) << "loss " << loss << ", round " << round;
                }
                back = back && data.status == 200 && ranks.status == 200;
            }
            const auto write = rawRequest(url, "POST", "/v1/user-data", player,
                                          json{{"data", {{"ひよこ", std::to_string(loss)}}}}.dump());
            statuses.insert(write.status);
            back = back && write.status == 200;
            if (!back) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(back) << "reads and writes answer again after loss " << loss;
    }
    for (const int status : statuses) EXPECT_TRUE(status == 200 || status == 503) << "answered " << status;
    EXPECT_EQ(rawRequest(url, "GET", "/v1/user-data", player, "").body["data"], (json{{"たまご", "1"}, {"ひよこ", "3"}}));
}

}  // namespace
}  // namespace backend_test
