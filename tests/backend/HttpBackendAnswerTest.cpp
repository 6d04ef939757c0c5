// The HTTP backend faced with a server that is gone or answers something else than the protocol.
#include <httplib.h>
#include <gtest/gtest.h>

#include <thread>

#include "backend/BackendCalls.hpp"
#include "platform/services/backend/HttpBackend.hpp"

namespace backend_test {
namespace {

using services::BackendErrorCode;

// A server that answers every request with one fixed reply.
class FixedServer {
public:
    // The handlers copy status and body because they run on the server's thread after the
    // constructor's parameters are gone. Both POST and GET are covered, so the reply does not
    // depend on which method the backend uses.
    FixedServer(int status, std::string body) {
        server_.Post(".*", [=](const httplib::Request&, httplib::Response& r) {
            r.status = status;
            r.set_content(body, "application/json");
        });
        server_.Get(".*", [=](const httplib::Request&, httplib::Response& r) {
            r.status = status;
            r.set_content(body, "application/json");
        });
        // Binding happens before the thread starts, so the port the system picked is known by the
        // time url() can be called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a server that has started listening.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FixedServer() {
        // listen_after_bind() blocks its thread until stop() is called, so joining first would
        // wait forever.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// One fixed reply and the error it must become; messagePart is a piece of text the error's report
// has to contain.
struct Case {
    const char* what;
    int status;
    std::string body;
    BackendErrorCode code;
    const char* messagePart;
};

TEST(HttpBackendAnswers, AnythingButTheProtocolIsAClearError) {
    // A status of 200 is not enough: the body must be a JSON object with a string token. An error
    // body with a known code keeps its meaning, while an unknown one such as "teapot" becomes
    // InternalError and still passes on the server's message.
    const std::vector<Case> cases = {
        {"not JSON", 200, "<html>hello</html>", BackendErrorCode::BadResponse, "not a JSON object"},
        {"no token", 200, R"({"newlyCreated": true})", BackendErrorCode::BadResponse, "sessionToken"},
        {"a token that is a number", 200, R"({"sessionToken": 5, "newlyCreated": true})", BackendErrorCode::BadResponse, "sessionToken"},
        {"an error page", 502, "<html>Bad Gateway</html>", BackendErrorCode::BadResponse, "502"},
        {"the server's refusal", 404, R"({"error": {"code": "account_not_found", "message": "no account has this custom id"}})",
         BackendErrorCode::AccountNotFound, "no account"},
        {"a refusal of a later version", 418, R"({"error": {"code": "teapot", "message": "short and stout"}})",
         BackendErrorCode::InternalError, "short and stout"},
    };
    MainThread main;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedServer server(c.status, c.body);
        services::HttpBackend backend(server.url(), main.dispatcher());
        const auto answer = login(main, backend, "abc12345", false);
        ASSERT_TRUE(answer.error.has_value());
        EXPECT_EQ(answer.error->code(), c.code);
        EXPECT_NE(answer.error->report().find(c.messagePart), std::string::npos) << answer.error->report();
        // A reply with status 200 but no usable token must not count as a login.
        EXPECT_FALSE(backend.isLoggedIn());
    }
}

TEST(HttpBackendAnswers, LeaderboardEntriesAreCheckedOneByOne) {
    MainThread main;
    // The value is 2 to the power of 32, one more than an unsigned 32-bit integer can hold.
    // Position and name are well formed, so the value alone makes the entry unacceptable.
    FixedServer server(200, R"({"entries": [{"position": 0, "displayName": "たまご", "value": 4294967296}]})");
    services::HttpBackend backend(server.url(), main.dispatcher());
    const auto answer = readLeaderboard(main, backend, "AllUserRanking_Stage1");
    ASSERT_TRUE(answer.error.has_value());
    EXPECT_EQ(answer.error->code(), BackendErrorCode::BadResponse);
}

TEST(HttpBackendAnswers, AServerThatIsNotThereIsANetworkFailure) {
    MainThread main;
    std::string url;
    {
        // The server lives only long enough to be given a port. After this block its address is
        // still well formed, but nothing listens there.
        FixedServer gone(200, "{}");
        url = gone.url();
    }
    // The second address cannot be parsed as one at all. It too must be reported through the
    // call's answer, not thrown by the constructor.
    for (const std::string& address : {url, std::string("not an address")}) {
        services::HttpBackend backend(address, main.dispatcher());
        const auto answer = login(main, backend, "abc12345", false);
        ASSERT_TRUE(answer.error.has_value()) << address;
        EXPECT_EQ(answer.error->code(), BackendErrorCode::NetworkFailure) << answer.error->report();
    }
}

}  // namespace
}  // namespace backend_test
