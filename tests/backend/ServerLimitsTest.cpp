// Budgets of logins per client address (behind trusted proxies too) and per account, and of
// calls per session.
#include <gtest/gtest.h>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"
#include "backend/RawSocket.hpp"

namespace backend_test {
namespace {

using namespace std::chrono_literals;

// The request is written out by hand so that a test controls each header line. An empty
// forwardedFor leaves the X-Forwarded-For header out altogether instead of sending it without a
// value. createAccount is true, so the first login of a new id is answered 200 and not refused for
// being unknown.
std::string loginRequest(const std::string& id, const std::string& forwardedFor) {
    const std::string body = nlohmann::json{{"customId", id}, {"createAccount", true}}.dump();
    return "POST /v1/login HTTP/1.1\r\nHost: x\r\n" +
           (forwardedFor.empty() ? std::string() : "X-Forwarded-For: " + forwardedFor + "\r\n") +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The connection is made from source, the address the server counts the login under unless a
// trusted proxy names another. An answer that doesn't come within 5 s gives -1, which equals no
// expected status, so a silent server fails the step.
int loginStatus(int port, const std::string& source, const std::string& forwardedFor, const std::string& id) {
    RawSocket socket(port, source);
    socket.send(loginRequest(id, forwardedFor));
    const auto statuses = answerStatuses(socket.receiveAnswers(1, 5s));
    return statuses.size() == 1 ? statuses.front() : -1;
}

TEST(ServerLimits, LoginsAreCountedPerClientAndOnlyATrustedProxyNamesTheClient) {
    // The rate of 0.001 is so low that a spent budget stays spent for the whole test. The account
    // budget of 1000 keeps that other limit out of the results.
    BackendEnvironment environment(Target::HttpSqlite, {"--trusted-proxy", "127.0.0.2", "--login-burst", "2",
                                                        "--login-rate", "0.001", "--account-login-burst", "1000"});
    const int port = environment.server().port();
    struct Step {
        const char* what;
        const char* source;
        const char* forwardedFor;
        int status;
    };
    const std::vector<Step> steps = {
        {"a client behind the proxy", "127.0.0.2", "10.0.0.1", 200},
        {"the same client again", "127.0.0.2", "10.0.0.1", 200},
        {"the same client past its budget", "127.0.0.2", "10.0.0.1", 429},
        {"another client behind the same proxy", "127.0.0.2", "10.0.0.2", 200},
        {"the first client named by a chain through the proxy twice", "127.0.0.2", "10.0.0.1, 127.0.0.2", 429},
        {"a client that forges a first hop is known by the hop the proxy saw", "127.0.0.2", "10.0.0.1, 10.0.0.3", 200},
        {"a peer that is no proxy", "127.0.0.3", "10.0.0.7", 200},
        {"the same peer", "127.0.0.3", "10.0.0.8", 200},
        {"the same peer, whatever it forwards", "127.0.0.3", "10.0.0.9", 429},
        {"the proxy itself without a header", "127.0.0.2", "", 200},
        {"a header that is no address stops at the proxy", "127.0.0.2", "not-an-address", 200},
        {"the proxy's own budget is spent", "127.0.0.2", "garbage", 429},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Every step logs in with a new id (addr0, addr1 and so on), so no two steps share an
        // account's budget.
        EXPECT_EQ(loginStatus(port, step.source, step.forwardedFor, "addr" + std::to_string(n++)), step.status);
    }
}

TEST(ServerLimits, LoginsToOneAccountAreCountedWhateverAddressTheyComeFrom) {
    // Here the address budget is the one set too high to matter.
    BackendEnvironment environment(Target::HttpSqlite,
                                   {"--account-login-burst", "3", "--account-login-rate", "0.001", "--login-burst", "1000"});
    const int port = environment.server().port();
    std::vector<int> statuses;
    // With a burst of 3 the fourth login is refused, although its address has not logged in
    // before.
    for (const char* source : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"})
        statuses.push_back(loginStatus(port, source, "", "target01"));
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429}));
    // The same address that was just refused gets in with another id, so the refusal belonged to
    // the account.
    EXPECT_EQ(loginStatus(port, "127.0.0.5", "", "other001"), 200) << "another account has its own budget";
}

// The budgets are counted in order: a login its address may not make takes nothing from the
// account's budget, or one address could lock anybody out of an account.
class ServerLoginBudgets : public testing::TestWithParam<Target> {};

TEST_P(ServerLoginBudgets, ALoginRefusedForItsAddressLeavesTheAccountsBudgetAlone) {
    BackendEnvironment environment(GetParam(), {"--login-burst", "2", "--login-rate", "0.001", "--account-login-burst",
                                                "3", "--account-login-rate", "0.001"});
    const int port = environment.server().port();
    struct Step {
        const char* source;
        int status;
    };
    const std::vector<Step> steps = {
        {"127.0.0.2", 200}, {"127.0.0.2", 200},  // the address's budget spent, one login of the account left
        {"127.0.0.2", 429}, {"127.0.0.2", 429},  // refused for the address
        {"127.0.0.3", 200},                      // the account's last login
        {"127.0.0.4", 429},                      // refused for the account
    };
    std::vector<int> expected, statuses;
    for (const Step& step : steps) {
        expected.push_back(step.status);
        statuses.push_back(loginStatus(port, step.source, "", "target02"));
    }
    // Comparing the whole sequence at once shows in a failure where the statuses begin to differ.
    EXPECT_EQ(statuses, expected);
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerLoginBudgets, testing::Values(Target::HttpSqlite, Target::HttpPostgres),
                         [](const auto& info) { return targetName(info.param); });

TEST(ServerLimits, CallsOfOneSessionAreCounted) {
    // The test logs in twice from one address, so the login budget is raised out of the way.
    BackendEnvironment environment(Target::HttpSqlite,
                                   {"--session-burst", "5", "--session-rate", "0.001", "--login-burst", "1000"});
    const std::string url = environment.server().url();
    const std::string first = "Bearer " + rawLogin(url, "calls001", true);
    std::vector<int> statuses;
    // Seven reads against a burst of 5 give five answers of 200 and two of 429.
    for (int i = 0; i < 7; ++i) statuses.push_back(rawRequest(url, "GET", "/v1/user-data", first, "").status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200, 200, 429, 429}));
    // A write draws on the same session budget as the reads, so it is refused even though it is
    // the session's first POST.
    const RawReply refused = rawRequest(url, "POST", "/v1/user-data", first, R"({"data":{"ptの所持数":"1"}})");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"]["code"], "too_many_requests");
    // This is the same account with a new token. Its read is the sixth to succeed for this player,
    // which shows that the budget belongs to the session and not to the account.
    const std::string second = "Bearer " + rawLogin(url, "calls001", false);
    EXPECT_EQ(rawRequest(url, "GET", "/v1/user-data", second, "").body["data"], nlohmann::json::object())
        << "a new session has its own budget, and the refused write wrote nothing";
}

}  // namespace
}  // namespace backend_test
