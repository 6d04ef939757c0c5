// Logins asked for all at once share the writes of one lane, and on PostgreSQL the statements of
// a whole batch: each login must still come back with its own player and its own session.
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <set>
#include <vector>

#include "backend/StorageOnBothDatabases.hpp"

namespace backend_test {
namespace {

constexpr std::int64_t kNow = 1'900'000'000;

class StorageLogin : public StorageOnBothDatabases {
protected:
    // One write lane, so that the logins queue behind each other and go in batches.
    void SetUp() override { openStorage(4, 1); }

    // Room for every session of the test: none is ended to make room for another.
    static server::NewSession session(const std::string& tokenHash) { return {tokenHash, kNow + 100, kNow, 100}; }

    // A login as the server asks for it: the look-up, then the write; returns before either ends.
    std::future<std::optional<server::PlayerLogin>> logInLater(const server::IdDigests& id, bool create,
                                                               const std::string& token) {
        auto promise = std::make_shared<std::promise<std::optional<server::PlayerLogin>>>();
        auto answer = promise->get_future();
        storage_->lookUpAsync(id, [this, id, create, token, promise](std::exception_ptr failure,
                                                                    server::PlayerLookup found) {
            if (failure) return promise->set_exception(failure);
            storage_->logInAsync(found, id, create, session(token),
                                 [promise](std::exception_ptr failure, std::optional<server::PlayerLogin> login) {
                                     if (failure) promise->set_exception(failure);
                                     else promise->set_value(login);
                                 });
        });
        return answer;
    }
};

TEST_P(StorageLogin, LoginsAskedForAtOnceEachGetTheirOwnPlayerAndSession) {
    // Players there before: under the keyed digest, and under the plain one (moved at login).
    const auto known = storage_->logIn({"known-key", "known-legacy"}, true, session("known-first"));
    const auto legacy = storage_->logIn({"old-legacy", "unused"}, true, session("old-first"));
    ASSERT_TRUE(known && legacy);

    enum class Who { New, Known, Legacy, Nobody };
    struct Case {
        Who who;
        server::IdDigests id;
        bool create;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 6) {
            case 0: cases.push_back({Who::Known, {"known-key", "known-legacy"}, i % 4 == 0}); break;
            case 1: cases.push_back({Who::Legacy, {"old-key", "old-legacy"}, false}); break;
            case 2: cases.push_back({Who::Nobody, {"nobody-" + n, "nobody-legacy-" + n}, false}); break;
            default: cases.push_back({Who::New, {"new-" + n, "new-legacy-" + n}, true}); break;
        }
    }
    std::vector<std::future<std::optional<server::PlayerLogin>>> answers;
    for (std::size_t i = 0; i < cases.size(); ++i)
        answers.push_back(logInLater(cases[i].id, cases[i].create, "token-" + std::to_string(i)));

    std::set<server::PlayerId> newPlayers;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "login " << i);
        const auto login = answers[i].get();
        const auto player = storage_->sessionPlayer("token-" + std::to_string(i), kNow);
        switch (cases[i].who) {
            case Who::Nobody:
                EXPECT_FALSE(login.has_value());
                EXPECT_FALSE(player.has_value()) << "no session without a player";
                continue;
            case Who::Known:
                ASSERT_TRUE(login.has_value());
                EXPECT_EQ(login->id, known->id);
                EXPECT_FALSE(login->created);
                break;
            case Who::Legacy:
                ASSERT_TRUE(login.has_value());
                EXPECT_EQ(login->id, legacy->id) << "moved from the plain digest, not made anew";
                EXPECT_FALSE(login->created);
                break;
            case Who::New:
                ASSERT_TRUE(login.has_value());
                EXPECT_TRUE(login->created);
                EXPECT_TRUE(newPlayers.insert(login->id).second) << "a player of its own";
                break;
        }
        EXPECT_EQ(player, login->id) << "the session belongs to the player the login reported";
    }
    EXPECT_EQ(newPlayers.size(), 30u);
    EXPECT_FALSE(newPlayers.contains(known->id) || newPlayers.contains(legacy->id));
}

// Two sign-ups of one new id in one batch: the first makes the player, the second finds it.
TEST_P(StorageLogin, TwoSignUpsOfOneNewIdAtOnceMakeOnePlayerForBoth) {
    const auto made = storage_->logIn({"made-before", "made-before-legacy"}, true, session("before"));
    ASSERT_TRUE(made);
    std::vector<std::future<std::optional<server::PlayerLogin>>> answers;
    for (int i = 0; i < 4; ++i) answers.push_back(logInLater({"twin", "twin-legacy"}, true, "twin-" + std::to_string(i)));
    int created = 0;
    std::set<server::PlayerId> players;
    for (int i = 0; i < 4; ++i) {
        const auto login = answers[i].get();
        ASSERT_TRUE(login.has_value());
        created += login->created;
        players.insert(login->id);
        EXPECT_EQ(storage_->sessionPlayer("twin-" + std::to_string(i), kNow), login->id);
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(players.size(), 1u);
    EXPECT_NE(*players.begin(), made->id);
}

// What the write after it trusts: a plain digest that holds nobody is not looked at again.
TEST_P(StorageLogin, ALookUpSaysWhoIsUnderTheKeyedDigestAndWhetherAnyoneIsUnderThePlainOne) {
    const auto keyed = storage_->logIn({"keyed-key", "keyed-legacy"}, true, session("keyed-first"));
    const auto plain = storage_->logIn({"plain-legacy", "unused"}, true, session("plain-first"));
    ASSERT_TRUE(keyed && plain);
    struct Case {
        server::IdDigests id;
        std::optional<server::PlayerId> known;
        bool underLegacy;
    };
    const Case cases[] = {
        {{"keyed-key", "keyed-legacy"}, keyed->id, false},
        {{"plain-key", "plain-legacy"}, std::nullopt, true},
        {{"keyed-key", "plain-legacy"}, keyed->id, true},
        {{"nobody-key", "nobody-legacy"}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.keyed + " / " + c.id.legacy);
        std::promise<server::PlayerLookup> answer;
        storage_->lookUpAsync(c.id, [&answer](std::exception_ptr failure, server::PlayerLookup found) {
            if (failure) answer.set_exception(failure);
            else answer.set_value(found);
        });
        const auto found = answer.get_future().get();
        EXPECT_EQ(found.known, c.known);
        EXPECT_EQ(found.underLegacy, c.underLegacy);
    }
    // The player under the plain digest is moved to the keyed one by the login that found it.
    const auto moved = storage_->logIn({"plain-key", "plain-legacy"}, false, session("plain-second"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id, plain->id);
    EXPECT_FALSE(storage_->logIn({"other-key", "plain-legacy"}, false, session("plain-third")))
        << "nobody is left under the plain digest";
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, StorageLogin, ::testing::Values(false, true), databaseName);

}  // namespace
}  // namespace backend_test
