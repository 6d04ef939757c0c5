// The operator's keys: players may not change them, `pokotama-server admin …` may, on the
// database of a server that is running.
#include <gtest/gtest.h>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"
#include "backend/ServerCommand.hpp"

namespace backend_test {
namespace {

using nlohmann::json;

// Each test gets its own environment for each storage, so players and presents from one test are
// not seen by another.
class ServerOperator : public testing::TestWithParam<Target> {
protected:
    ServerOperator() : environment_(GetParam()), url_(environment_.server().url()) {}

    // The command works on the running server's database and not through its HTTP interface. It
    // needs the same secret file because custom ids are stored under a hash keyed with it: with
    // another key, --custom-id would find no player.
    CommandOutput admin(std::vector<std::string> arguments) {
        std::vector<std::string> all = {"--db", environment_.storageLocation(), "--secret",
                                        environment_.secretFile().string(), "admin"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runServerCommand(all);
    }
    // Parsing is told not to throw, so output that is not JSON becomes a discarded value and shows
    // up as a failed comparison in the calling test. A failed command is recorded here and the
    // test goes on.
    json adminJson(std::vector<std::string> arguments) {
        const CommandOutput output = admin(std::move(arguments));
        EXPECT_EQ(output.exitCode, 0) << output.err;
        return json::parse(output.out, nullptr, false);
    }
    // Creates the player and returns the complete Authorization value that the other helpers take.
    // Writing "0" to the operator keys is accepted although the player has none yet, because a
    // missing operator key counts as "0" and the write changes nothing.
    std::string registered(const std::string& id) {
        const std::string bearer = "Bearer " + rawLogin(url_, id, true);
        // The game's registration writes the operator keys as "0" along with its own.
        EXPECT_EQ(write(bearer, {{"アカウントの無効化", "0"}, {"ステージのクリア状況", "0"}}), 200);
        EXPECT_EQ(write(bearer, {{"ptの総取得数", "0"}, {"ptの付与", "0"}, {"ptの所持数", "0"}}), 200);
        return bearer;
    }
    int write(const std::string& bearer, const json& data) {
        return rawRequest(url_, "POST", "/v1/user-data", bearer, json{{"data", data}}.dump()).status;
    }
    json data(const std::string& bearer) { return rawRequest(url_, "GET", "/v1/user-data", bearer, "").body["data"]; }

    // The constructor reads url_ from environment_, and members are initialised in the order they
    // are declared, so this one has to stay first.
    BackendEnvironment environment_;
    std::string url_;
};

TEST_P(ServerOperator, APlayerCannotChangeTheBlockFlagOrGiveThemselfAPresent) {
    const std::string bearer = registered("oper0001");
    // The block and the present move the stored values away from "0", so that the writes below
    // which put back "0" or raise the present are real changes.
    ASSERT_EQ(admin({"block", "--custom-id", "oper0001"}).exitCode, 0);
    ASSERT_EQ(adminJson({"present", "--custom-id", "oper0001", "500"})["present"], 500);
    const json before = data(bearer);
    ASSERT_EQ(before["アカウントの無効化"], "1");
    ASSERT_EQ(before["ptの付与"], "500");

    struct Case {
        const char* what;
        json write;
        int status;
    };
    // What counts is whether an operator key would change, not whether it is mentioned: sending
    // back "1" or "500" is accepted. One forbidden key refuses the whole write, so ptの所持数 must not
    // become "9" in the second case.
    const std::vector<Case> cases = {
        {"lifting the block", {{"アカウントの無効化", "0"}}, 403},
        {"lifting the block beside a normal key", {{"アカウントの無効化", "0"}, {"ptの所持数", "9"}}, 403},
        {"raising the present", {{"ptの付与", "99999"}}, 403},
        {"keeping the block as it is", {{"アカウントの無効化", "1"}}, 200},
        {"keeping the present as it is", {{"ptの付与", "500"}}, 200},
        {"a normal key alone", {{"ptの所持数", "3"}}, 200},
    };
    // The expected state is carried from case to case. Accepted writes are merged into it and
    // refused ones leave it alone, so each comparison covers everything the player has stored.
    json expected = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RawReply reply = rawRequest(url_, "POST", "/v1/user-data", bearer, json{{"data", c.write}}.dump());
        EXPECT_EQ(reply.status, c.status);
        if (c.status == 403) {
            EXPECT_EQ(reply.body["error"]["code"], "forbidden");
        } else {
            for (const auto& [key, value] : c.write.items()) expected[key] = value;
        }
        EXPECT_EQ(data(bearer), expected) << "a refused write changes nothing, not even its other keys";
    }
}

TEST_P(ServerOperator, ThePresentAddsUpAndThePlayerTakesItBySettingItToZero) {
    const std::string bearer = registered("oper0002");
    EXPECT_EQ(adminJson({"present", "--custom-id", "oper0002", "500"})["present"], 500);
    // The command prints the resulting total, 500 + 250 = 750, and not the amount just added.
    EXPECT_EQ(adminJson({"present", "--custom-id", "oper0002", "250"})["present"], 750);
    EXPECT_EQ(data(bearer)["ptの付与"], "750");
    // The game pays it out: the present back to 0, the points held raised.
    EXPECT_EQ(write(bearer, {{"ptの付与", "0"}, {"ptの所持数", "750"}}), 200);
    EXPECT_EQ(data(bearer)["ptの付与"], "0");
    EXPECT_EQ(data(bearer)["ptの所持数"], "750");
    // The next present starts from the "0" the player left: 10, not 760.
    EXPECT_EQ(adminJson({"present", "--custom-id", "oper0002", "10"})["present"], 10);
}

TEST_P(ServerOperator, BlockAndUnblockAreSeenByTheRunningServerAtOnce) {
    const std::string bearer = registered("oper0003");
    ASSERT_EQ(rawRequest(url_, "POST", "/v1/display-name", bearer, R"({"displayName":"ブロック候補"})").status, 200);
    // The player is found by display name here and by custom id for the unblock, so both ways must
    // lead to the same account. The session stays the same throughout, and the server is not
    // restarted.
    ASSERT_EQ(admin({"block", "--name", "ブロック候補"}).exitCode, 0);
    EXPECT_EQ(data(bearer)["アカウントの無効化"], "1");
    EXPECT_EQ(adminJson({"show", "--name", "ブロック候補"})["blocked"], true);
    ASSERT_EQ(admin({"unblock", "--custom-id", "oper0003"}).exitCode, 0);
    EXPECT_EQ(data(bearer)["アカウントの無効化"], "0");
    EXPECT_EQ(adminJson({"show", "--custom-id", "oper0003"})["blocked"], false);
}

TEST_P(ServerOperator, ShowAndListPrintThePlayersData) {
    const std::string bearer = registered("oper0004");
    ASSERT_EQ(rawRequest(url_, "POST", "/v1/display-name", bearer, R"({"displayName":"みせるひと"})").status, 200);
    ASSERT_EQ(rawRequest(url_, "POST", "/v1/statistics", bearer, R"({"name":"AllUserRanking_Stage2","value":4200})").status, 200);
    const json shown = adminJson({"show", "--custom-id", "oper0004"});
    EXPECT_EQ(shown["displayName"], "みせるひと");
    EXPECT_EQ(shown["data"], data(bearer));
    EXPECT_EQ(shown["statistics"], (json{{"AllUserRanking_Stage2", 4200}}));
    // show prints the present as the stored string, whereas the present command prints a number.
    EXPECT_EQ(shown["present"], "0");
    const json listed = adminJson({"list"});
    ASSERT_TRUE(listed.is_array());
    // The database belongs to this test alone, so the registered player is the only one. The size
    // is asserted before listed[0] is used.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["player"], shown["player"]);
    EXPECT_EQ(listed[0]["displayName"], "みせるひと");
    // The player number printed by show works as a selector too and must give identical output.
    EXPECT_EQ(adminJson({"show", "--player", std::to_string(shown["player"].get<long long>())}), shown);
    // --after leaves out the number it is given, so continuing after the last player gives an
    // empty list.
    EXPECT_EQ(adminJson({"list", "--after", std::to_string(shown["player"].get<long long>())}), json::array());
}

TEST_P(ServerOperator, CommandsThatCannotBeDoneSayWhyAndChangeNothing) {
    const std::string bearer = registered("oper0005");
    const json before = data(bearer);
    struct Case {
        std::vector<std::string> arguments;
        bool usageError;  // told by the command line parser, with its own exit code
    };
    // 2147483648 is one more than the largest signed 32-bit integer, and a present has to be above
    // zero. Naming no player gets through the parser and fails in the command itself, while naming
    // one in two ways is stopped by the parser.
    const std::vector<Case> cases = {
        {{"block", "--custom-id", "nobody99"}, false},
        {{"present", "--name", "だれでもない", "100"}, false},
        {{"present", "--custom-id", "oper0005", "0"}, false},
        {{"present", "--custom-id", "oper0005", "-5"}, false},
        {{"present", "--custom-id", "oper0005", "2147483648"}, false},
        {{"show", "--player", "999999"}, false},
        {{"block"}, false},
        {{"block", "--custom-id", "oper0005", "--name", "x"}, true},
        {{"show", "--custom-id", "bad id!"}, false},
    };
    for (const Case& c : cases) {
        const CommandOutput output = admin(c.arguments);
        std::string joined;
        for (const auto& a : c.arguments) joined += a + " ";
        SCOPED_TRACE(joined);
        EXPECT_NE(output.exitCode, 0);
        if (!c.usageError) {
            EXPECT_EQ(output.exitCode, 1);
        }
        // The reason goes to stderr and stdout stays empty, so a script reading the output never
        // takes a failure for a result.
        EXPECT_FALSE(output.err.empty());
        EXPECT_TRUE(output.out.empty());
    }
    EXPECT_EQ(data(bearer), before);
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerOperator, testing::Values(Target::HttpSqlite, Target::HttpPostgres),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
}  // namespace backend_test
