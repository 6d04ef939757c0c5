// The storage asked from the server's event loops, as the server asks it: on PostgreSQL a loop
// streams its reads and commits its writes itself, and hands the reads it has too many of to the
// lanes. The answers must be the ones asked from anywhere else, and come back on the loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "backend/StorageOnBothDatabases.hpp"

namespace backend_test {
namespace {

using server::UserData;
using server::WriteOutcome;

constexpr std::int64_t kNow = 1'900'000'000;

class StorageOnEventLoops : public StorageOnBothDatabases {
protected:
    void SetUp() override { openStorage(4, 16); }

    // Posts ask(answered) to an event loop the storage serves, and runs the loop on this thread
    // until answered() has been called `answers` times, from whichever thread: SQLite's lanes and
    // writer answer from their own, which the loop does not wait for.
    void runOnLoop(int answers, const std::function<void(const std::function<void()>& answered)>& ask) {
        boost::asio::io_context loop(1);
        std::atomic<int> left{answers};
        const std::function<void()> answered = [&left] { --left; };
        const auto served = storage_->serveOnLoop(loop);
        boost::asio::post(loop, [&] { ask(answered); });
        while (left > 0) {
            if (loop.run_for(std::chrono::milliseconds(5)) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            loop.restart();
        }
    }

    server::PlayerId playerWithSession(const std::string& name) {
        const auto login =
            storage_->logIn({name + "-key", name + "-legacy"}, true, {name + "-session", kNow + 100, kNow, 4});
        EXPECT_TRUE(login && login->created);
        return login ? login->id : 0;
    }
};

// More reads than the loop's own connections take at once, each with a write hanging on it:
// every read and every write must be answered, and on PostgreSQL on the loop, whoever carried it.
TEST_P(StorageOnEventLoops, EveryAnswerComesBackOnTheLoopThatAsked) {
    constexpr int kPlayers = 48;
    std::vector<server::PlayerId> players;
    for (int p = 0; p < kPlayers; ++p) players.push_back(playerWithSession("answered" + std::to_string(p)));

    std::vector<std::optional<server::PlayerId>> found(kPlayers);
    std::vector<std::optional<WriteOutcome>> written(kPlayers);
    std::atomic<int> offTheLoop{0};  // counted from the threads of SQLite's lanes and writer
    runOnLoop(2 * kPlayers, [&](const std::function<void()>& answered) {
        const auto loopThread = std::this_thread::get_id();
        for (int p = 0; p < kPlayers; ++p) {
            storage_->sessionPlayerAsync(
                "answered" + std::to_string(p) + "-session", kNow,
                [&, p, loopThread](std::exception_ptr failure, std::optional<server::PlayerId> player) {
                    if (std::this_thread::get_id() != loopThread) ++offTheLoop;
                    answered();
                    if (failure || !player) return answered();
                    found[p] = player;
                    storage_->writeUserDataAsync(*player, {{"round", std::to_string(p)}}, 10, {},
                                                 [&, p, loopThread](std::exception_ptr failed, WriteOutcome outcome) {
                                                     if (std::this_thread::get_id() != loopThread) ++offTheLoop;
                                                     if (!failed) written[p] = outcome;
                                                     answered();
                                                 });
                });
        }
    });
    // SQLite's lanes and writer answer from their own threads, and the server hands those
    // answers on itself.
    if (GetParam()) {
        EXPECT_EQ(offTheLoop, 0);
    }
    for (int p = 0; p < kPlayers; ++p) {
        SCOPED_TRACE(testing::Message() << "player " << p);
        EXPECT_EQ(found[p], players[p]);
        EXPECT_EQ(written[p], WriteOutcome::Written);
        EXPECT_EQ(storage_->readUserData(players[p]), (UserData{{"round", std::to_string(p)}}));
    }
}

// Two loops write a key each to the same players at once, with room for one more key: their
// batches meet on those players, and exactly one write of each player may fit.
TEST_P(StorageOnEventLoops, WritesOfOnePlayerFromTwoLoopsAtOnceKeepItsKeyLimit) {
    constexpr int kPlayers = 32;
    std::vector<server::PlayerId> players;
    for (int p = 0; p < kPlayers; ++p) {
        players.push_back(playerWithSession("limit" + std::to_string(p)));
        ASSERT_EQ(storage_->writeUserData(players.back(), {{"a", "0"}, {"b", "0"}}, 3, {}), WriteOutcome::Written);
    }
    const std::vector<std::string> newKeys = {"from-first", "from-second"};
    std::vector<std::vector<std::optional<WriteOutcome>>> outcomes(newKeys.size(),
                                                                   std::vector<std::optional<WriteOutcome>>(kPlayers));
    // Both loops connected before either writes.
    std::latch bothServed(static_cast<std::ptrdiff_t>(newKeys.size()));
    std::vector<std::thread> loops;
    for (std::size_t l = 0; l < newKeys.size(); ++l) {
        loops.emplace_back([&, l] {
            runOnLoop(kPlayers, [&, l](const std::function<void()>& answered) {
                bothServed.arrive_and_wait();
                for (int p = 0; p < kPlayers; ++p)
                    storage_->writeUserDataAsync(players[p], {{newKeys[l], "1"}}, 3, {},
                                                 [&, l, p](std::exception_ptr failure, WriteOutcome outcome) {
                                                     if (!failure) outcomes[l][p] = outcome;
                                                     answered();
                                                 });
            });
        });
    }
    for (auto& loop : loops) loop.join();

    for (int p = 0; p < kPlayers; ++p) {
        SCOPED_TRACE(testing::Message() << "player " << p);
        ASSERT_TRUE(outcomes[0][p] && outcomes[1][p]) << "both writes answered without a failure";
        EXPECT_NE(*outcomes[0][p], *outcomes[1][p]) << "one write fits, the other is past the limit";
        const UserData stored = storage_->readUserData(players[p]);
        EXPECT_EQ(stored.size(), 3u);
        const std::size_t winner = *outcomes[0][p] == WriteOutcome::Written ? 0 : 1;
        EXPECT_TRUE(stored.contains(newKeys[winner]));
    }
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, StorageOnEventLoops, ::testing::Values(false, true), databaseName);

}  // namespace
}  // namespace backend_test
