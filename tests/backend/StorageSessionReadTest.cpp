// The reads that find the session and what it may read in one go, on both databases: they must
// answer exactly what the session check and the plain read would have answered one after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "backend/StorageOnBothDatabases.hpp"

namespace backend_test {
namespace {

// Passed to the reads as the current time, so whether a session has run out depends on its stored
// end and not on the machine's clock.
constexpr std::int64_t kNow = 1'900'000'000;
const std::string kBoard = "AllUserRanking_Stage1";

class StorageSessionRead : public StorageOnBothDatabases {
protected:
    void SetUp() override { openStorage(2, 16); }

    // A new player with a session ending at expiresAt.
    server::PlayerId playerWithSession(const std::string& name, const std::string& tokenHash, std::int64_t expiresAt) {
        // The last field lets the player hold four sessions at once, so a test can log the same
        // player in again without losing the first session.
        const auto login = storage_->logIn({name + "-key", name + "-legacy"}, true, {tokenHash, expiresAt, kNow - 10, 4});
        EXPECT_TRUE(login && login->created);
        // An ASSERT cannot be used in a function that returns a value, so a failed login is
        // recorded above and 0 returned instead of reading an empty optional.
        return login ? login->id : 0;
    }
};

// Both players hold the same key with different values, 7 and 99, so a read that took the wrong
// player's row would show.
TEST_P(StorageSessionRead, ALiveSessionReadsItsPlayersDataAndNothingElse) {
    const auto owner = playerWithSession("owner", "owner-session", kNow + 100);
    const auto other = playerWithSession("other", "other-session", kNow + 100);
    storage_->writeUserData(owner, {{"ptの所持数", "7"}, {"ステージのクリア状況", "2"}}, 10, {});
    storage_->writeUserData(other, {{"ptの所持数", "99"}}, 10, {});

    EXPECT_EQ(storage_->sessionUserData("owner-session", kNow), storage_->readUserData(owner));
    EXPECT_EQ(storage_->sessionUserData("owner-session", kNow),
              (server::UserData{{"ptの所持数", "7"}, {"ステージのクリア状況", "2"}}));
    EXPECT_EQ(storage_->sessionUserData("other-session", kNow), (server::UserData{{"ptの所持数", "99"}}));
}

TEST_P(StorageSessionRead, APlayerWithoutDataOrScoresReadsEmptyNotRefused) {
    playerWithSession("fresh", "fresh-session", kNow + 100);
    // The optional must hold an empty map: std::nullopt would mean that the session was refused,
    // and would not compare equal.
    EXPECT_EQ(storage_->sessionUserData("fresh-session", kNow), server::UserData{});
    const auto board = storage_->sessionLeaderboard("fresh-session", kNow, kBoard, 0, 10);
    ASSERT_TRUE(board.has_value());
    EXPECT_TRUE(board->empty());
}

TEST_P(StorageSessionRead, UnknownExpiredAndEndedSessionsReadNothing) {
    const auto player = playerWithSession("gone", "ended-session", kNow + 100);
    // The same digests find the player made above and give it a second session whose end is
    // exactly kNow: a session is over at its end, not a second later.
    storage_->logIn({"gone-key", "gone-legacy"}, false, {"expired-session", kNow, kNow - 10, 4});
    storage_->writeUserData(player, {{"ptの所持数", "7"}}, 10, {});
    storage_->setStatistic(player, kBoard, 500);
    // This session would have run until kNow + 100, so only the explicit end can make it
    // unreadable.
    storage_->endSession("ended-session");

    for (const std::string hash : {"never-issued", "expired-session", "ended-session"}) {
        SCOPED_TRACE(hash);
        EXPECT_EQ(storage_->sessionUserData(hash, kNow), std::nullopt);
        EXPECT_EQ(storage_->sessionLeaderboard(hash, kNow, kBoard, 0, 10), std::nullopt);
    }
}

TEST_P(StorageSessionRead, TheLeaderboardOfASessionIsThePlainLeaderboard) {
    playerWithSession("reader", "reader-session", kNow + 100);
    // Ties among them, and players without a name.
    for (int i = 0; i < 12; ++i) {
        const auto player = playerWithSession("p" + std::to_string(i), "s" + std::to_string(i), kNow + 100);
        if (i % 3 != 0) storage_->setDisplayName(player, "たまご" + std::to_string(i));
        // i / 2 rounds down, so the scores come in pairs: players 0 and 1 get 1000, 2 and 3 get
        // 900, down to 500 for 10 and 11.
        storage_->setStatistic(player, kBoard, 1000 - (i / 2) * 100);
    }
    // With twelve rows, 5+3 starts on the second row of the pair at 800, 11+10 has one row left,
    // and 12+10 starts just past the end.
    const struct {
        int start, count;
    } kReads[] = {{0, 10}, {0, 100}, {5, 3}, {11, 10}, {12, 10}, {500, 10}};
    for (const auto& read : kReads) {
        SCOPED_TRACE(std::to_string(read.start) + "+" + std::to_string(read.count));
        const auto expected = storage_->leaderboard(kBoard, read.start, read.count);
        const auto board = storage_->sessionLeaderboard("reader-session", kNow, kBoard, read.start, read.count);
        ASSERT_TRUE(board.has_value());
        ASSERT_EQ(board->size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ((*board)[i].displayName, expected[i].displayName) << i;
            EXPECT_EQ((*board)[i].value, expected[i].value) << i;
        }
    }
    // Two empty boards would have matched in the loop, so the plain one is checked for content.
    // The reader has no score and takes no row: 12, not 13.
    EXPECT_EQ(storage_->leaderboard(kBoard, 0, 1).front().value, 1000);
    EXPECT_EQ(storage_->leaderboard(kBoard, 0, 100).size(), 12u);
}

// Reads are answered in batches from other threads: a batch must never be older than a write
// that was acknowledged before one of its reads was asked for.
TEST_P(StorageSessionRead, AReadSeesEveryWriteAcknowledgedBeforeIt) {
    constexpr int kPlayers = 6, kRounds = 40;
    std::vector<server::PlayerId> players;
    for (int p = 0; p < kPlayers; ++p) {
        const std::string name = "round" + std::to_string(p);
        players.push_back(playerWithSession(name, "round-session-" + std::to_string(p), kNow + 100));
        ASSERT_TRUE(storage_->setDisplayName(players.back(), name));
    }
    std::atomic<int> stale{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
        threads.emplace_back([&, p] {
            const std::string session = "round-session-" + std::to_string(p), name = "round" + std::to_string(p);
            for (int round = 1; round <= kRounds; ++round) {
                const std::string value = std::to_string(round);
                // Only this thread writes for player p, so the read that follows must give exactly
                // this round's value.
                storage_->writeUserData(players[p], {{"round", value}}, 10, {});
                const auto read = storage_->sessionUserData(session, kNow);
                if (!read || !read->contains("round") || read->at("round") != value) ++stale;
                storage_->setStatistic(players[p], kBoard, round);
                const auto board = storage_->sessionLeaderboard(session, kNow, kBoard, 0, 10);
                // Ranks shift as the other threads score, so the row is sought by name. Ten rows
                // are asked for and at most six players have scores, so the player's own row
                // cannot fall outside.
                const bool seen = board && std::any_of(board->begin(), board->end(), [&](const server::RankedScore& row) {
                                      return row.displayName == name && row.value == round;
                                  });
                if (!seen) ++stale;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(stale.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, StorageSessionRead, ::testing::Values(false, true), databaseName);

}  // namespace
}  // namespace backend_test
