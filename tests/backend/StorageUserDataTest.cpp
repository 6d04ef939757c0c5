// User-data writes keep to the key limit and to their conditions on both databases, each write
// whole or not at all, also when many of them go in one batch.
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <vector>

#include "backend/StorageOnBothDatabases.hpp"

namespace backend_test {
namespace {

using server::UserData;
using server::WriteOutcome;

class StorageUserData : public StorageOnBothDatabases {
protected:
    // One write lane, so that writes asked for at once go in batches.
    void SetUp() override { openStorage(4, 1); }

    server::PlayerId newPlayer(const std::string& name) {
        const auto login = storage_->logIn({name + "-key", name + "-legacy"}, true, {name + "-session", 2'000'000'000, 0, 4});
        EXPECT_TRUE(login.has_value());
        return login ? login->id : 0;
    }
};

// The steps run on one player with a limit of three keys, so what one step leaves is what the next
// starts from. A refused step repeats the state before it.
TEST_P(StorageUserData, AWritePastTheKeyLimitWritesNothingOfIt) {
    const server::PlayerId player = newPlayer("limit");
    struct Step {
        UserData write;
        WriteOutcome outcome;
        UserData after;
    };
    // The fourth step changes c, which is there, and adds d, which would be a fourth key: c must
    // stay "1", since the write is refused whole. The last step adds no key, so a player at the
    // limit can still change all three.
    const std::vector<Step> steps = {
        {{{"a", "1"}, {"b", "1"}}, WriteOutcome::Written, {{"a", "1"}, {"b", "1"}}},
        {{{"c", "1"}}, WriteOutcome::Written, {{"a", "1"}, {"b", "1"}, {"c", "1"}}},
        {{{"d", "1"}}, WriteOutcome::TooManyKeys, {{"a", "1"}, {"b", "1"}, {"c", "1"}}},
        {{{"c", "2"}, {"d", "2"}}, WriteOutcome::TooManyKeys, {{"a", "1"}, {"b", "1"}, {"c", "1"}}},
        {{{"a", "3"}, {"b", "3"}, {"c", "3"}}, WriteOutcome::Written, {{"a", "3"}, {"b", "3"}, {"c", "3"}}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        EXPECT_EQ(storage_->writeUserData(player, steps[i].write, 3, {}), steps[i].outcome);
        EXPECT_EQ(storage_->readUserData(player), steps[i].after);
    }
}

TEST_P(StorageUserData, AConditionThatDoesNotHoldWritesNothingAndSaysWhichFailed) {
    const server::PlayerId player = newPlayer("conditions");
    ASSERT_EQ(storage_->writeUserData(player, {{"coins", "10"}}, 10, {}), WriteOutcome::Written);
    // Changes one key and adds another, so a write applied in part would show in either, and the
    // player goes from one key to two.
    const UserData spend = {{"coins", "4"}, {"item", "1"}};
    EXPECT_EQ(storage_->writeUserData(player, spend, 10, {{"coins", "9", WriteOutcome::ExpectedValueChanged}}),
              WriteOutcome::ExpectedValueChanged);
    EXPECT_EQ(storage_->writeUserData(player, spend, 10,
                                      {{"blocked", "0", WriteOutcome::OperatorKeyChanged},
                                       {"coins", "9", WriteOutcome::ExpectedValueChanged}}),
              WriteOutcome::ExpectedValueChanged)
        << "a missing key holds \"0\"; the first condition that fails is the outcome";
    EXPECT_EQ(storage_->readUserData(player), (UserData{{"coins", "10"}}));
    // The limit counts the keys as they would be after the write: coins and item make 2, past 1.
    EXPECT_EQ(storage_->writeUserData(player, spend, 1, {{"coins", "10", WriteOutcome::ExpectedValueChanged}}),
              WriteOutcome::TooManyKeys)
        << "the conditions hold, the key limit does not";
    // Conditions are held against the values before the write: coins is still 10 here, and becomes
    // 4 by this very write.
    EXPECT_EQ(storage_->writeUserData(player, spend, 10, {{"coins", "10", WriteOutcome::ExpectedValueChanged}}),
              WriteOutcome::Written);
    EXPECT_EQ(storage_->readUserData(player), spend);
}

TEST_P(StorageUserData, WritesAskedForAtOnceEachGetTheirOwnOutcome) {
    constexpr int kPlayers = 24;
    std::vector<server::PlayerId> players;
    for (int p = 0; p < kPlayers; ++p) {
        players.push_back(newPlayer("batch" + std::to_string(p)));
        ASSERT_EQ(storage_->writeUserData(players.back(), {{"a", "0"}, {"b", "0"}}, 2, {}), WriteOutcome::Written);
    }
    // Even players change a key they have, odd ones add a key past their limit of two.
    std::vector<std::future<WriteOutcome>> outcomes;
    for (int p = 0; p < kPlayers; ++p) {
        // The callback may run after this turn of the loop is over, so it shares ownership of the
        // promise.
        auto promise = std::make_shared<std::promise<WriteOutcome>>();
        outcomes.push_back(promise->get_future());
        // Player 2 sets a to "2" and stays at two keys; player 3 would add c as a third and is
        // refused. Neighbours in the queue thus differ in outcome, so a refusal that undid a
        // neighbour's write, or answers that were swapped, would show.
        const UserData write = p % 2 == 0 ? UserData{{"a", std::to_string(p)}} : UserData{{"c", std::to_string(p)}};
        storage_->writeUserDataAsync(players[p], write, 2, {}, [promise](std::exception_ptr failure, WriteOutcome outcome) {
            if (failure) promise->set_exception(failure);
            else promise->set_value(outcome);
        });
    }
    for (int p = 0; p < kPlayers; ++p) {
        SCOPED_TRACE(testing::Message() << "player " << p);
        const bool fits = p % 2 == 0;
        // get() waits until the write is answered, so the read below cannot run ahead of it; a
        // failure is thrown here.
        EXPECT_EQ(outcomes[p].get(), fits ? WriteOutcome::Written : WriteOutcome::TooManyKeys);
        EXPECT_EQ(storage_->readUserData(players[p]),
                  fits ? (UserData{{"a", std::to_string(p)}, {"b", "0"}}) : (UserData{{"a", "0"}, {"b", "0"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, StorageUserData, ::testing::Values(false, true), databaseName);

}  // namespace
}  // namespace backend_test
