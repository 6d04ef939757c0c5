// What every backend must do, run against the embedded backend and against pokotama-server on
// SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>

#include "backend/BackendCalls.hpp"
#include "backend/BackendEnvironment.hpp"

namespace backend_test {
namespace {

using services::BackendErrorCode;
using services::LeaderboardEntry;
using services::UserData;

// Every test runs once per target with an environment of its own, so ids and statistics can be
// reused between tests. backend_ is a ready client that is not logged in yet.
class BackendContract : public testing::TestWithParam<Target> {
protected:
    void SetUp() override {
        environment_ = std::make_unique<BackendEnvironment>(GetParam());
        backend_ = environment_->client(main_.dispatcher());
    }

    // Another client on the same environment, so it sees the same accounts. All clients share one
    // dispatcher, which means that pumping main_ delivers the callbacks of each of them.
    std::unique_ptr<services::Backend> client() { return environment_->client(main_.dispatcher()); }

    // A client logged in to a new account with this display name.
    std::unique_ptr<services::Backend> player(const std::string& id, const std::string& name) {
        // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value. After a failure here the test goes on with the client it got.
        auto backend = client();
        EXPECT_TRUE(login(main_, *backend, id, true).ok());
        EXPECT_TRUE(updateDisplayName(main_, *backend, name).ok());
        return backend;
    }

    // Members are destroyed in reverse order: first the client, then the environment it talks to,
    // and last the main thread that both were given access to.
    MainThread main_;
    std::unique_ptr<BackendEnvironment> environment_;
    std::unique_ptr<services::Backend> backend_;
};

// Leaves positions out, so names, values and their order can be compared in one step. Positions
// are checked separately with positions().
std::vector<std::pair<std::string, std::int32_t>> namesAndValues(const std::vector<LeaderboardEntry>& entries) {
    std::vector<std::pair<std::string, std::int32_t>> out;
    for (const auto& e : entries) out.emplace_back(e.displayName, e.value);
    return out;
}

std::vector<int> positions(const std::vector<LeaderboardEntry>& entries) {
    std::vector<int> out;
    for (const auto& e : entries) out.push_back(e.position);
    return out;
}

TEST_P(BackendContract, LoginWithCreateOnNewIdReportsCreated) {
    const auto answer = login(main_, *backend_, "k3v9x0qa", true);
    ASSERT_TRUE(answer.ok()) << answer.describe();
    EXPECT_TRUE(answer.value->newlyCreated);
    // Not asking for a profile gives no name at all, which differs from the empty string an
    // unnamed account reports when a profile is asked for.
    EXPECT_FALSE(answer.value->displayName.has_value()) << "no profile was asked for";
}

TEST_P(BackendContract, LoginWithCreateOnExistingIdReportsNotCreated) {
    ASSERT_TRUE(login(main_, *backend_, "k3v9x0qa", true).ok());
    // A second client makes the login, so the answer has to come from stored accounts and not from
    // what the first client remembers.
    const auto again = login(main_, *client(), "k3v9x0qa", true);
    ASSERT_TRUE(again.ok()) << again.describe();
    EXPECT_FALSE(again.value->newlyCreated);
}

// Without the create flag an unknown id is an error with its own code, and the client stays logged
// out.
TEST_P(BackendContract, LoginWithoutCreateOnUnknownIdFailsAsAccountNotFound) {
    const auto answer = login(main_, *backend_, "nobody00", false);
    ASSERT_TRUE(answer.error.has_value());
    EXPECT_EQ(answer.error->code(), BackendErrorCode::AccountNotFound) << answer.describe();
    EXPECT_FALSE(answer.error->report().empty());
    EXPECT_FALSE(backend_->isLoggedIn());
    // The failed attempt created nothing.
    const auto later = login(main_, *backend_, "nobody00", false);
    EXPECT_FALSE(later.ok());
}

// The logged-in state follows the delivery of the answer, not the sending of the request, so code
// running between the two still sees a logged-out client.
TEST_P(BackendContract, LoginCheckTurnsTrueWhenALoginSuccessIsDelivered) {
    EXPECT_FALSE(backend_->isLoggedIn());
    bool delivered = false;
    // The flag is set on success only, so a failed login shows up as the pump below giving up.
    backend_->loginWithCustomId({"k3v9x0qa", true, false}, [&](const auto&) { delivered = true; }, nullptr);
    EXPECT_FALSE(backend_->isLoggedIn()) << "nothing has been delivered yet";
    ASSERT_TRUE(main_.pumpUntil([&] { return delivered; }));
    EXPECT_TRUE(backend_->isLoggedIn());
}

TEST_P(BackendContract, ProfileLoginReturnsTheCurrentDisplayName) {
    // The two full-width spaces at the end belong to the name and must come back unchanged.
    auto registered = player("p1p1p1p1", "たまご\u3000\u3000");
    const auto profile = login(main_, *client(), "p1p1p1p1", false, true);
    ASSERT_TRUE(profile.ok()) << profile.describe();
    EXPECT_FALSE(profile.value->newlyCreated);
    EXPECT_EQ(profile.value->displayName, std::optional<std::string>("たまご\u3000\u3000"));
}

TEST_P(BackendContract, DisplayNameUpdateFailsForANameInUse) {
    auto first = player("p1p1p1p1", "ゆでたま");
    auto second = client();
    ASSERT_TRUE(login(main_, *second, "p2p2p2p2", true).ok());
    const auto taken = updateDisplayName(main_, *second, "ゆでたま");
    ASSERT_TRUE(taken.error.has_value());
    EXPECT_EQ(taken.error->code(), BackendErrorCode::NameInUse) << taken.describe();
    // The owner keeps it and may set it again.
    EXPECT_TRUE(updateDisplayName(main_, *first, "ゆでたま").ok());
    // The refused update must leave the second account unnamed. With the profile asked for, that
    // is an empty string and not an absent value.
    const auto profile = login(main_, *second, "p2p2p2p2", false, true);
    EXPECT_EQ(profile.value->displayName, std::optional<std::string>(""));
}

// A write merges into the stored map: the points change from "100" to "250" and the two keys that
// the second write leaves out keep their values.
TEST_P(BackendContract, WriteKeepsTheKeysItDoesNotCarry) {
    ASSERT_TRUE(login(main_, *backend_, "k3v9x0qa", true).ok());
    ASSERT_TRUE(writeUserData(main_, *backend_, {{"ptの所持数", "100"}, {"ステージのクリア状況", "2"}, {"初回ボーナス取得判定", "0"}}).ok());
    ASSERT_TRUE(writeUserData(main_, *backend_, {{"ptの所持数", "250"}}).ok());
    const auto data = readUserData(main_, *backend_);
    ASSERT_TRUE(data.ok()) << data.describe();
    EXPECT_EQ(*data.value, (UserData{{"ptの所持数", "250"}, {"ステージのクリア状況", "2"}, {"初回ボーナス取得判定", "0"}}));
}

TEST_P(BackendContract, ReadReturnsTheWholeMapAsStrings) {
    ASSERT_TRUE(login(main_, *backend_, "k3v9x0qa", true).ok());
    UserData first = {{"ユーザー名", "た\u3000\u3000"}, {"ptの所持数", "0"}, {"ショートムービー視聴状況", "0"},
                      {"初回ボーナス取得判定", "0"}};
    UserData second;
    // Builds six numbered keys with the values "11" to "66", so a mix-up between keys would show.
    for (int n = 1; n <= 6; ++n) second["装備アイテム_0" + std::to_string(n)] = std::to_string(n * 11);
    ASSERT_TRUE(writeUserData(main_, *backend_, first).ok());
    ASSERT_TRUE(writeUserData(main_, *backend_, second).ok());
    const auto data = readUserData(main_, *backend_);
    ASSERT_TRUE(data.ok()) << data.describe();
    UserData all = first;
    // insert() does not replace existing keys, but the two maps share none, so this is their plain
    // union.
    all.insert(second.begin(), second.end());
    EXPECT_EQ(*data.value, all);
}

// An account without data is a successful read of an empty map, not an error.
TEST_P(BackendContract, ReadOfANewAccountIsEmpty) {
    ASSERT_TRUE(login(main_, *backend_, "k3v9x0qa", true).ok());
    const auto data = readUserData(main_, *backend_);
    ASSERT_TRUE(data.ok()) << data.describe();
    EXPECT_TRUE(data.value->empty());
}

// Both accounts use the same key, so data that was not kept apart by player would let the second
// write replace the first.
TEST_P(BackendContract, EachPlayerSeesOnlyTheirOwnData) {
    auto a = player("aaaa1111", "あいう");
    auto b = player("bbbb2222", "かきく");
    ASSERT_TRUE(writeUserData(main_, *a, {{"ptの所持数", "1"}}).ok());
    ASSERT_TRUE(writeUserData(main_, *b, {{"ptの所持数", "2"}}).ok());
    EXPECT_EQ(*readUserData(main_, *a).value, (UserData{{"ptの所持数", "1"}}));
    EXPECT_EQ(*readUserData(main_, *b).value, (UserData{{"ptの所持数", "2"}}));
}

// Covers a write as well as a read, and both must be refused with the same code.
TEST_P(BackendContract, CallsBeforeAnyLoginAreRefused) {
    const auto write = writeUserData(main_, *backend_, {{"ptの所持数", "1"}});
    ASSERT_TRUE(write.error.has_value());
    EXPECT_EQ(write.error->code(), BackendErrorCode::Unauthorized);
    EXPECT_EQ(readLeaderboard(main_, *backend_, "AllUserRanking_Stage1").error->code(), BackendErrorCode::Unauthorized);
}

TEST_P(BackendContract, LeaderboardListsTheTopTenInOrderWithPositionsNamesAndValues) {
    std::vector<std::unique_ptr<services::Backend>> players;
    // i * 7 mod 12 takes each value from 0 to 11 once, so no two players tie. Players 0, 1 and 2
    // get 1000, 1700 and 1200.
    for (int i = 0; i < 12; ++i) {
        players.push_back(player("player" + std::to_string(i), "プレイヤー" + std::to_string(i)));
        // Values out of creation order: 3, 10, 17, … scrambled by i * 7 mod 12.
        ASSERT_TRUE(updateStatistic(main_, *players.back(), "AllUserRanking_Stage1", 1000 + (i * 7 % 12) * 100).ok());
    }
    const auto board = readLeaderboard(main_, *players[0], "AllUserRanking_Stage1");
    ASSERT_TRUE(board.ok()) << board.describe();
    // Twelve players sent a value but the default request is for ten entries. The check stops the
    // test here if the size is wrong.
    ASSERT_EQ(board.value->size(), 10u);
    EXPECT_EQ(positions(*board.value), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    std::vector<std::pair<std::string, std::int32_t>> expected;
    // Runs from the highest value downwards and ends at 2, because the two lowest of the twelve
    // fall off the board.
    for (int rank = 11; rank >= 2; --rank) {
        // For rank 11 this gives 77 mod 12 = 5, and player 5 did send 1000 + 11 * 100 = 2100.
        const int i = (rank * 7) % 12;  // the player whose value is 1000 + rank * 100 (7 is its own inverse mod 12)
        expected.emplace_back("プレイヤー" + std::to_string(i), 1000 + rank * 100);
    }
    EXPECT_EQ(namesAndValues(*board.value), expected);
}

TEST_P(BackendContract, TiesGoToWhoReachedTheValueFirst) {
    auto p1 = player("tie00001", "いちごう");
    auto p2 = player("tie00002", "にごう");
    auto p3 = player("tie00003", "さんごう");
    // The order of sending is 3, 1, 2, unlike the order in which the accounts were made, so a tie
    // broken by account order would fail.
    ASSERT_TRUE(updateStatistic(main_, *p3, "AllUserRanking_Stage2", 500).ok());
    ASSERT_TRUE(updateStatistic(main_, *p1, "AllUserRanking_Stage2", 500).ok());
    ASSERT_TRUE(updateStatistic(main_, *p2, "AllUserRanking_Stage2", 500).ok());
    // Sending the same value again does not make it newer.
    ASSERT_TRUE(updateStatistic(main_, *p3, "AllUserRanking_Stage2", 500).ok());
    auto board = readLeaderboard(main_, *p1, "AllUserRanking_Stage2");
    ASSERT_TRUE(board.ok()) << board.describe();
    EXPECT_EQ(namesAndValues(*board.value),
              (std::vector<std::pair<std::string, std::int32_t>>{{"さんごう", 500}, {"いちごう", 500}, {"にごう", 500}}));

    // Leaving the value and coming back to it counts as reaching it now.
    ASSERT_TRUE(updateStatistic(main_, *p3, "AllUserRanking_Stage2", 400).ok());
    // The detour over 400 makes player 3 the latest to reach 500, which moves it from first place
    // to last.
    ASSERT_TRUE(updateStatistic(main_, *p3, "AllUserRanking_Stage2", 500).ok());
    board = readLeaderboard(main_, *p1, "AllUserRanking_Stage2");
    EXPECT_EQ(namesAndValues(*board.value),
              (std::vector<std::pair<std::string, std::int32_t>>{{"いちごう", 500}, {"にごう", 500}, {"さんごう", 500}}));
    // Tied players still get positions of their own instead of sharing one.
    EXPECT_EQ(positions(*board.value), (std::vector<int>{0, 1, 2}));
}

TEST_P(BackendContract, FewerThanTenPlayersGiveFewerEntries) {
    auto p1 = player("few00001", "いちごう");
    auto p2 = player("few00002", "にごう");
    auto p3 = player("few00003", "さんごう");
    // The values are sent as 300, 900, 600, so the board has to sort them; keeping the sending
    // order would not match.
    ASSERT_TRUE(updateStatistic(main_, *p1, "AllUserRanking_Stage3", 300).ok());
    ASSERT_TRUE(updateStatistic(main_, *p2, "AllUserRanking_Stage3", 900).ok());
    ASSERT_TRUE(updateStatistic(main_, *p3, "AllUserRanking_Stage3", 600).ok());
    const auto board = readLeaderboard(main_, *p1, "AllUserRanking_Stage3");
    ASSERT_TRUE(board.ok()) << board.describe();
    EXPECT_EQ(namesAndValues(*board.value),
              (std::vector<std::pair<std::string, std::int32_t>>{{"にごう", 900}, {"さんごう", 600}, {"いちごう", 300}}));
    EXPECT_EQ(positions(*board.value), (std::vector<int>{0, 1, 2}));
    // A statistic nobody has sent yet has an empty board.
    const auto empty = readLeaderboard(main_, *p1, "AllUserRanking_Stage4");
    // An unknown statistic must succeed with no entries, since a stage that nobody has played is
    // not an error.
    ASSERT_TRUE(empty.ok()) << empty.describe();
    EXPECT_TRUE(empty.value->empty());
}

// The last value sent counts, even when it is lower: 300 replaces 900. Keeping the better score is
// not the backend's job.
TEST_P(BackendContract, StatisticsKeepTheValueSent) {
    auto p1 = player("keep0001", "いちごう");
    ASSERT_TRUE(updateStatistic(main_, *p1, "AllUserRanking_Stage1", 900).ok());
    ASSERT_TRUE(updateStatistic(main_, *p1, "AllUserRanking_Stage1", 300).ok());
    const auto board = readLeaderboard(main_, *p1, "AllUserRanking_Stage1");
    EXPECT_EQ(namesAndValues(*board.value), (std::vector<std::pair<std::string, std::int32_t>>{{"いちごう", 300}}));
}

// The rename comes after the score was sent, so a board that kept the name from that moment would
// still show the old one.
TEST_P(BackendContract, ARenameShowsOnTheLeaderboardAtOnce) {
    auto p1 = player("name0001", "まえのなまえ");
    ASSERT_TRUE(updateStatistic(main_, *p1, "AllUserRanking_Stage1", 100).ok());
    ASSERT_TRUE(updateDisplayName(main_, *p1, "あとのなまえ").ok());
    const auto board = readLeaderboard(main_, *p1, "AllUserRanking_Stage1");
    EXPECT_EQ(namesAndValues(*board.value), (std::vector<std::pair<std::string, std::int32_t>>{{"あとのなまえ", 100}}));
}

TEST_P(BackendContract, SeveralCallsMayBeInFlightAtOnce) {
    ASSERT_TRUE(login(main_, *backend_, "k3v9x0qa", true).ok());
    int answered = 0, failed = 0;
    // Starts six writes without pumping in between, each with a key of its own. Failures also
    // count as answered, so the wait below ends either way and failed tells the two apart.
    for (int n = 1; n <= 6; ++n)
        backend_->writeUserData({{"ステージのプレイ回数_0" + std::to_string(n), std::to_string(n)}}, [&] { ++answered; },
                                [&](const auto&) { ++answered, ++failed; });
    // Holds however quickly the backend works, because callbacks run only when the main thread is
    // pumped.
    EXPECT_EQ(answered, 0);
    ASSERT_TRUE(main_.pumpUntil([&] { return answered == 6; }));
    EXPECT_EQ(failed, 0);
    // Six keys in the end mean that no write undid another.
    EXPECT_EQ(readUserData(main_, *backend_).value->size(), 6u);
}

// Several clients may find the id unknown at the same moment. All of them must still succeed, and
// exactly one may be told that it created the account.
TEST_P(BackendContract, SimultaneousFirstLoginsOfOneNewIdMakeOneAccount) {
    constexpr int kClients = 6;
    // Three ids give the logins three chances to collide, as a single round might happen to run
    // one after the other.
    for (const std::string id : {"race0001", "race0002", "race0003"}) {
        std::vector<std::unique_ptr<services::Backend>> clients;
        // All clients are made before the first login starts, so the logins follow each other as
        // closely as possible.
        for (int i = 0; i < kClients; ++i) clients.push_back(client());
        int succeeded = 0, created = 0, answered = 0;
        std::string failures;
        for (auto& c : clients)
            c->loginWithCustomId({id, true, false},
                                 [&](const services::LoginResult& r) { ++answered, ++succeeded, created += r.newlyCreated; },
                                 [&](const services::BackendError& e) { ++answered, failures += e.report() + "\n"; });
        ASSERT_TRUE(main_.pumpUntil([&] { return answered == kClients; }));
        EXPECT_EQ(succeeded, kClients) << id << ": " << failures;
        EXPECT_EQ(created, 1) << id;
        // They all reach the same account.
        ASSERT_TRUE(writeUserData(main_, *clients.front(), {{"ptの所持数", id}}).ok());
        EXPECT_EQ(*readUserData(main_, *clients.back()).value, (UserData{{"ptの所持数", id}}));
    }
}

TEST_P(BackendContract, TwoClientsWritingDifferentKeysOfOnePlayerLoseNeither) {
    auto a = client();
    auto b = client();
    ASSERT_TRUE(login(main_, *a, "both0001", true).ok());
    // Logs in without the create flag, so this fails unless it reaches the account that the first
    // client made.
    ASSERT_TRUE(login(main_, *b, "both0001", false).ok());
    int answered = 0, failed = 0;
    UserData expected;
    for (int round = 0; round < 10; ++round) {
        // The writers take turns within each round and nothing waits for an answer, so writes from
        // both clients are under way together. Plain pointers are enough, as a and b own the
        // clients.
        for (auto [writer, prefix] : {std::pair<services::Backend*, std::string>{a.get(), "a"}, {b.get(), "b"}}) {
            const std::string key = prefix + "_" + std::to_string(round);
            expected[key] = std::to_string(round);
            writer->writeUserData({{key, std::to_string(round)}}, [&] { ++answered; }, [&](const auto&) { ++answered, ++failed; });
        }
    }
    // Ten rounds with two writers make twenty answers.
    ASSERT_TRUE(main_.pumpUntil([&] { return answered == 20; }));
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(*readUserData(main_, *a).value, expected);
}

// A write that depends on a value read earlier is made only while that value stands: the
// operator's present added between the read and the write must not be reset by it.
TEST_P(BackendContract, AConditionalWriteHappensOnlyWhileTheExpectedValuesStand) {
    ASSERT_TRUE(login(main_, *backend_, "cond0001", true).ok());
    ASSERT_TRUE(writeUserData(main_, *backend_, {{"ptの所持数", "100"}}).ok());
    // The rows run in order on one account and build on each other. The points go from 100 to 150,
    // stay there, go to 160, and then stay at 160 through the last two rows.
    const struct {
        UserData expected;
        UserData data;
        bool written;
    } cases[] = {
        {{{"ptの所持数", "100"}}, {{"ptの所持数", "150"}}, true},
        {{{"ptの所持数", "100"}}, {{"ptの所持数", "900"}}, false},  // it is 150 by now
        {{{"ptの付与", "0"}}, {{"ptの所持数", "160"}}, true},     // a missing key holds "0"
        {{{"ptの付与", "500"}}, {{"ptの所持数", "170"}, {"ptの付与", "0"}}, false},
        {{{"ptの所持数", "160"}, {"ステージのクリア状況", "1"}}, {{"ptの所持数", "180"}}, false},  // every one counts
    };
    // The points that should be stored by now. Only an accepted write moves it on, so after a
    // refusal the old value is checked again.
    std::string points = "100";
    for (const auto& c : cases) {
        const auto answer = writeUserDataIf(main_, *backend_, c.expected, c.data);
        EXPECT_EQ(answer.ok(), c.written) << answer.describe();
        if (!c.written) {
            ASSERT_TRUE(answer.error.has_value());
            EXPECT_EQ(answer.error->code(), BackendErrorCode::Conflict) << answer.describe();
        } else {
            points = c.data.at("ptの所持数");
        }
        const UserData stored = *readUserData(main_, *backend_).value;
        EXPECT_EQ(stored.at("ptの所持数"), points) << "nothing of a refused write is kept";
        // Holds in every row. Comparing against an absent key must not create it, and the one row
        // that carries this key as data is refused as a whole.
        EXPECT_FALSE(stored.contains("ptの付与"));
    }
}

// The last argument turns each target into the test name's suffix, for example "/Embedded", so a
// failure tells which backend broke the contract. gtest needs these suffixes to be unique.
INSTANTIATE_TEST_SUITE_P(AllBackends, BackendContract,
                         testing::Values(Target::Embedded, Target::HttpSqlite, Target::HttpPostgres),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
}  // namespace backend_test
