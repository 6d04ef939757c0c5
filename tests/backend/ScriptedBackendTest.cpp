/*
 * Checks a backend that answers from a JSON set-up instead of a server. Each test builds one from
 * its config, makes calls through the BackendCalls helpers and looks at the value or error that
 * comes back. The set-up gives the starting state (accounts, user data, names, boards) and may
 * force the outcome of chosen operations; later calls see what earlier ones changed. The last
 * tests cover the request log, the state dump and the refusal of faulty set-ups.
 */
#include <gtest/gtest.h>

#include "backend/BackendCalls.hpp"
#include "platform/services/backend/ScriptedBackend.hpp"

namespace backend_test {
namespace {

using nlohmann::json;
using services::BackendErrorCode;
using services::ScriptedBackend;

// The backend answers through the dispatcher of main_, and the helpers are given the same main_ to
// wait on. As a fixture member it outlives the backends that the tests hold as locals.
class Scripted : public testing::Test {
protected:
    ScriptedBackend make(const json& config) { return ScriptedBackend(config, main_.dispatcher()); }
    MainThread main_;
};

TEST_F(Scripted, LoginsFollowTheAccountsTheyAreGiven) {
    auto backend = make({{"accounts", {"abc12345"}}, {"displayName", "たまご"}});
    EXPECT_FALSE(backend.isLoggedIn());
    EXPECT_EQ(login(main_, backend, "zzzzzzzz", false).error->code(), BackendErrorCode::AccountNotFound);
    EXPECT_FALSE(backend.isLoggedIn());
    // Permission to create an account does no harm to one that exists: the login simply reports it
    // as not new.
    EXPECT_FALSE(login(main_, backend, "abc12345", true).value->newlyCreated);
    EXPECT_TRUE(backend.isLoggedIn());
    EXPECT_TRUE(login(main_, backend, "new00000", true).value->newlyCreated);
    // The account created just before is remembered, so this login succeeds without permission to
    // create.
    EXPECT_FALSE(login(main_, backend, "new00000", false).value->newlyCreated);
    // The last argument asks for the profile, which carries the configured display name.
    EXPECT_EQ(login(main_, backend, "abc12345", false, true).value->displayName, std::optional<std::string>("たまご"));
    // Creation is allowed here, so the refusal is about the ID itself, with its space and
    // exclamation mark.
    EXPECT_EQ(login(main_, backend, "bad id!", true).error->code(), BackendErrorCode::InvalidRequest);
}

TEST_F(Scripted, OutcomeListsAreUsedInOrderThenCallsBehaveNormally) {
    auto backend = make({{"outcomes",
                          {{"login", json::array({{{"newlyCreated", false}},
                                                  {{"error", {{"code", "network_failure"}, {"message", "圏外"}}}},
                                                  "ok"})}}}});
    // gen00001 is not among any accounts and would count as new; the first entry of the list
    // overrides that.
    EXPECT_FALSE(login(main_, backend, "gen00001", true).value->newlyCreated);
    const auto failed = login(main_, backend, "gen00002", true);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->report(), "network_failure: 圏外");
    // The third entry, "ok", leaves the call to its normal behaviour, so an unknown ID is created.
    EXPECT_TRUE(login(main_, backend, "gen00003", true).value->newlyCreated);
    EXPECT_TRUE(login(main_, backend, "gen00004", true).value->newlyCreated);  // the list is used up
}

TEST_F(Scripted, ASingleOutcomeAppliesToEveryCall) {
    // An object in place of a list is not used up. Starting with loggedIn set lets the writes go
    // ahead without a login call.
    auto backend = make({{"loggedIn", true},
                         {"outcomes", {{"writeUserData", {{"error", {{"code", "storage_unavailable"}, {"message", "x"}}}}}}}});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(writeUserData(main_, backend, {{"ptの所持数", "1"}}).error->code(), BackendErrorCode::StorageUnavailable);
    EXPECT_TRUE(readUserData(main_, backend).value->empty()) << "failed writes stored nothing";
}

TEST_F(Scripted, KeepsUserDataChecksRequestsLikeTheServerAndRefusesCallsBeforeALogin) {
    auto backend = make({{"accounts", {"abc12345"}}, {"userData", {{"ptの所持数", "100"}, {"ptの付与", "500"}}}});
    // User data from the set-up still needs a session before it can be read.
    EXPECT_EQ(readUserData(main_, backend).error->code(), BackendErrorCode::Unauthorized);
    ASSERT_TRUE(login(main_, backend, "abc12345", false).ok());
    ASSERT_TRUE(writeUserData(main_, backend, {{"ptの付与", "0"}, {"ptの所持数", "600"}}).ok());
    services::UserData eleven;
    for (int n = 0; n < 11; ++n) eleven["k" + std::to_string(n)] = "0";
    // Eleven keys are too many for one write, and the write is refused whole: the read below finds
    // none of them.
    EXPECT_EQ(writeUserData(main_, backend, eleven).error->code(), BackendErrorCode::InvalidRequest);
    EXPECT_EQ(*readUserData(main_, backend).value, (services::UserData{{"ptの所持数", "600"}, {"ptの付与", "0"}}));
}

TEST_F(Scripted, NamesInUseAndLeaderboardsAsGiven) {
    auto backend = make({{"loggedIn", true},
                         {"namesInUse", {"ゆでたま"}},
                         {"leaderboards",
                          {{"AllUserRanking_Stage1",
                            {{{"displayName", "いちばん"}, {"value", 900}},
                             {{"displayName", "にばん"}, {"value", 800}},
                             {{"displayName", "さんばん"}, {"value", 700}}}}}}});
    EXPECT_EQ(updateDisplayName(main_, backend, "ゆでたま").error->code(), BackendErrorCode::NameInUse);
    EXPECT_TRUE(updateDisplayName(main_, backend, "にたまご").ok());
    // Starting at 1 skips the first of three rows and leaves two. Their positions count from the
    // top of the board, not from the start of the slice, so the first one returned has position 1.
    const auto board = readLeaderboard(main_, backend, "AllUserRanking_Stage1", 1, 10);
    ASSERT_TRUE(board.ok());
    ASSERT_EQ(board.value->size(), 2u);
    EXPECT_EQ(board.value->at(0).position, 1);
    EXPECT_EQ(board.value->at(0).displayName, "にばん");
    EXPECT_EQ(board.value->at(1).value, 700);
    // A board that the set-up does not mention reads as empty and is not an error.
    EXPECT_TRUE(readLeaderboard(main_, backend, "AllUserRanking_Stage6").value->empty());
}

TEST_F(Scripted, LogsEveryRequestWithItsOutcomeAndDumpsTheResultingState) {
    auto backend = make({{"accounts", {"abc12345"}}});
    login(main_, backend, "abc12345", false, true);
    writeUserData(main_, backend, {{"ptの所持数", "5"}});
    updateStatistic(main_, backend, "AllUserRanking_Stage2", 1234);
    readLeaderboard(main_, backend, "AllUserRanking_Stage2");
    // The log keeps the order of the calls. The leaderboard read was made without a range and is
    // logged with start 0 and max 10.
    EXPECT_EQ(backend.requests(), json::parse(R"([
        {"op": "login", "customId": "abc12345", "createAccount": false, "profile": true, "outcome": "ok"},
        {"op": "writeUserData", "data": {"ptの所持数": "5"}, "outcome": "ok"},
        {"op": "updateStatistic", "name": "AllUserRanking_Stage2", "value": 1234, "outcome": "ok"},
        {"op": "readLeaderboard", "statistic": "AllUserRanking_Stage2", "start": 0, "max": 10, "outcome": "ok"}
    ])"));
    const json dump = backend.dump();
    EXPECT_EQ(dump["userData"], json({{"ptの所持数", "5"}}));
    EXPECT_EQ(dump["statistics"], json({{"AllUserRanking_Stage2", 1234}}));
}

TEST_F(Scripted, ABadSetUpNamesTheField) {
    // Each faulty set-up is paired with the path its message must begin with: dots lead into
    // objects and [n] into lists, counted from zero. In the list "ok", "fine" the second entry is
    // the bad one, hence outcomes.login[1].
    const std::vector<std::pair<json, std::string>> cases = {
        {json::array(), "backend"},
        {{{"acounts", json::array()}}, "acounts"},
        {{{"accounts", "abc"}}, "accounts"},
        {{{"userData", {{"ptの所持数", 100}}}}, "userData.ptの所持数"},
        {{{"leaderboards", {{"AllUserRanking_Stage1", {{{"value", 1}}}}}}}, "leaderboards.AllUserRanking_Stage1[0]"},
        {{{"outcomes", {{"logon", "ok"}}}}, "outcomes.logon"},
        {{{"outcomes", {{"login", json::array({"ok", "fine"})}}}}, "outcomes.login[1]"},
        {{{"outcomes", {{"readUserData", {{"newlyCreated", true}}}}}}, "outcomes.readUserData"},
    };
    for (const auto& [config, where] : cases) {
        try {
            // The set-up is checked during construction, so the exception has to come from here,
            // before any call is made.
            make(config);
            ADD_FAILURE() << "accepted " << config.dump();
        } catch (const std::invalid_argument& e) {
            // The colon fixes where the path ends, so a message naming only outcomes.login does
            // not pass for outcomes.login[1].
            EXPECT_TRUE(std::string(e.what()).starts_with(where + ":")) << e.what();
        }
    }
}

}  // namespace
}  // namespace backend_test
