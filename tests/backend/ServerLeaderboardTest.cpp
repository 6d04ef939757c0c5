// Leaderboard reads further down the board: positions, values and names of the rows asked for.
#include <gtest/gtest.h>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"

namespace backend_test {
namespace {

using nlohmann::json;

// Runs each test against both databases, so that their ordering and paging have to agree.
class ServerLeaderboard : public testing::TestWithParam<Target> {};

TEST_P(ServerLeaderboard, ReadsFromAStartGiveTheRowsAtThosePositions) {
    BackendEnvironment environment(GetParam());
    const std::string url = environment.server().url();
    // 7 and 30 share no factor, so i * 7 % 30 takes each value from 0 to 29 once. That gives 30
    // different scores from 1000 to 3900 and no ties: player 1 gets 1700 and player 5 gets 1500.
    constexpr int kPlayers = 30;
    // Keeps the token of the last player signed up, which the reads below use.
    std::string bearer;
    for (int i = 0; i < kPlayers; ++i) {
        bearer = "Bearer " + rawLogin(url, "rank" + std::to_string(i), true);
        const std::string name = "ランク" + std::to_string(i);
        ASSERT_EQ(rawRequest(url, "POST", "/v1/display-name", bearer, json{{"displayName", name}}.dump()).status, 200);
        // Values 100 apart, scattered over the order of sign-up.
        const int value = 1000 + (i * 7 % kPlayers) * 100;
        ASSERT_EQ(rawRequest(url, "POST", "/v1/statistics", bearer,
                             json{{"name", "AllUserRanking_Stage5"}, {"value", value}}.dump())
                      .status,
                  200);
    }
    struct Case {
        int start, max;
        int expectedCount;
    };
    // Covers full pages, a page cut short (25 with max 10 leaves 5), the last row alone, the first
    // start past the end and one far beyond it. Starts past the end give an empty list.
    for (const Case c : {Case{0, 10, 10}, Case{10, 10, 10}, Case{25, 10, 5}, Case{29, 1, 1}, Case{30, 10, 0},
                         Case{10000, 10, 0}}) {
        SCOPED_TRACE("start " + std::to_string(c.start));
        const json entries = rawRequest(url, "GET",
                                        "/v1/leaderboard?statistic=AllUserRanking_Stage5&start=" +
                                            std::to_string(c.start) + "&max=" + std::to_string(c.max),
                                        bearer, "")
                                 .body["entries"];
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(c.expectedCount));
        for (int k = 0; k < c.expectedCount; ++k) {
            const int position = c.start + k;
            // The highest score comes first: position 0 holds 1000 + 29 * 100 = 3900 and position
            // 29 holds 1000.
            const int value = 1000 + (kPlayers - 1 - position) * 100;
            // Undoes the scattering by search. For 3900 it stops at player 17, as 17 * 7 = 119 and
            // 119 % 30 = 29. Each expected score belongs to some player, so the loop ends.
            int player = 0;
            while ((player * 7 % kPlayers) * 100 + 1000 != value) ++player;
            EXPECT_EQ(entries[k]["position"], position);
            EXPECT_EQ(entries[k]["value"], value);
            EXPECT_EQ(entries[k]["displayName"], "ランク" + std::to_string(player));
        }
    }
}

TEST_P(ServerLeaderboard, NamesComeBackAsTheyWereSetWhateverTheyHoldThatJsonMustEscape) {
    BackendEnvironment environment(GetParam());
    const std::string url = environment.server().url();
    const std::vector<std::string> names = {R"(a"quote)", R"(back\slash)", "</script>", "たまご\"\\", "tab\tok"};
    std::string bearer;
    for (std::size_t i = 0; i < names.size(); ++i) {
        bearer = "Bearer " + rawLogin(url, "escape" + std::to_string(i), true);
        const int status = rawRequest(url, "POST", "/v1/display-name", bearer, json{{"displayName", names[i]}}.dump()).status;
        // dump() escapes the tab, so the request is valid JSON and the 400 is about the name, not
        // the syntax.
        ASSERT_EQ(status, names[i].find('\t') == std::string::npos ? 200 : 400) << names[i];
        // Posted for the refused name as well, so that player still has a row. Scores falling from
        // 100 to 96 keep the board in the order of names, and index i serves for both.
        ASSERT_EQ(rawRequest(url, "POST", "/v1/statistics", bearer,
                             json{{"name", "AllUserRanking_Stage2"}, {"value", 100 - static_cast<int>(i)}}.dump())
                      .status,
                  200);
    }
    const RawReply board = rawRequest(url, "GET", "/v1/leaderboard?statistic=AllUserRanking_Stage2", bearer, "");
    ASSERT_EQ(board.status, 200);
    const json& entries = board.body["entries"];
    ASSERT_EQ(entries.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(entries[i]["position"], i);
        EXPECT_EQ(entries[i]["value"], 100 - static_cast<int>(i));
        // A name refused with its control character stays unnamed.
        EXPECT_EQ(entries[i]["displayName"], names[i].find('\t') == std::string::npos ? names[i] : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerLeaderboard, testing::Values(Target::HttpSqlite, Target::HttpPostgres),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
}  // namespace backend_test
