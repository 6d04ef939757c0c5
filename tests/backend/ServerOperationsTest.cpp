// What an operator runs the server with: liveness and readiness, metrics, a config file, the log.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"
#include "backend/RawSocket.hpp"

namespace backend_test {
namespace {

using namespace std::chrono_literals;

// extraHeader is put in just before the blank line that ends the headers, so it must bring its own
// line break. The result is the whole answer, status line included, so both answerStatuses and
// sample can read it.
std::string metricsFrom(int port, const std::string& source, const std::string& extraHeader = "") {
    RawSocket socket(port, source);
    socket.send("GET /metrics HTTP/1.1\r\nHost: x\r\n" + extraHeader + "\r\n");
    return socket.receiveAnswers(1, 5s);
}

// The value of one sample line of the metrics text, or -1.
double sample(const std::string& text, const std::string& name) {
    // The newline before the name and the space after it make the match cover a complete name,
    // labels included, at the start of a line. Without them a name could be found inside a longer
    // one or in a comment line. The value begins after the name and those two characters, hence
    // size() + 2, and stod stops at the end of the number.
    const auto at = text.find("\n" + name + " ");
    if (at == std::string::npos) return -1;
    return std::stod(text.substr(at + name.size() + 2));
}

class ServerOperations : public testing::TestWithParam<Target> {};

TEST_P(ServerOperations, HealthReadinessAndMetricsTellWhatTheServerDoes) {
    BackendEnvironment environment(GetParam());
    const std::string url = environment.server().url();
    EXPECT_EQ(rawRequest(url, "GET", "/v1/health", "", "").body, (nlohmann::json{{"status", "ok"}}));
    EXPECT_EQ(rawRequest(url, "GET", "/v1/ready", "", "").body, (nlohmann::json{{"status", "ready"}}));
    // These calls carry no token, so each is refused with 401. They are the three counted under
    // that status below.
    for (int i = 0; i < 3; ++i) rawRequest(url, "GET", "/v1/user-data", "", "");
    rawRequest(url, "GET", "/v1/random-path-1", "", "");

    const std::string metrics = metricsFrom(environment.server().port(), "127.0.0.1");
    EXPECT_EQ(answerStatuses(metrics), std::vector<int>{200});
    EXPECT_EQ(sample(metrics, "pokotama_requests_total{route=\"/v1/user-data\",status=\"401\"}"), 3);
    EXPECT_EQ(sample(metrics, "pokotama_requests_total{route=\"/v1/health\",status=\"200\"}"), 1);
    EXPECT_EQ(sample(metrics, "pokotama_requests_total{route=\"other\",status=\"404\"}"), 1)
        << "unknown paths are counted together, not one line each";
    // One health, one ready, three user-data and one unknown path make 6. The metrics request that
    // reads the numbers is not yet among them.
    EXPECT_EQ(sample(metrics, "pokotama_request_seconds_count"), 6);
    // Histogram buckets are cumulative, so the +Inf bucket has to equal the count.
    EXPECT_EQ(sample(metrics, "pokotama_request_seconds_bucket{le=\"+Inf\"}"), 6);
    // The three 401 answers and the 404 do not count as errors.
    EXPECT_EQ(sample(metrics, "pokotama_request_errors_total"), 0);
    // Pool sizes and open connections depend on timing and on the storage, so only lower bounds
    // are checked from here on.
    EXPECT_GE(sample(metrics, "pokotama_db_connections_open"), 1);
    EXPECT_GT(sample(metrics, "pokotama_db_connections_limit"), 0);
    EXPECT_GE(sample(metrics, "pokotama_connections_open"), 1);
    // The answer is 404 and not 403, the same as for a path that does not exist.
    EXPECT_EQ(answerStatuses(metricsFrom(environment.server().port(), "127.0.0.2")), std::vector<int>{404})
        << "other machines do not see the metrics";
    // The peer address is the one that was let in above. The forwarding header alone turns the
    // answer into 404.
    EXPECT_EQ(answerStatuses(metricsFrom(environment.server().port(), "127.0.0.1", "X-Forwarded-For: 10.0.0.1\r\n")),
              std::vector<int>{404})
        << "nor do clients of a proxy on this machine";
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerOperations, testing::Values(Target::HttpSqlite, Target::HttpPostgres),
                         [](const auto& info) { return targetName(info.param); });

TEST(ServerConfig, AConfigFileSetsTheOptions) {
    TemporaryDirectory directory;
    const auto config = directory.path() / "server.toml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server starts and reads it.
    std::ofstream(config) << "login-burst = 2\nlogin-rate = 0.001\nstatistic = [\"SpringCup\", \"SummerCup\"]\n"
                             "statistic-max = 1000\noperator-key = [\"会員ランク\"]\n";
    BackendEnvironment environment(Target::HttpSqlite, {"--config", config.string()});
    const std::string url = environment.server().url();
    // This is the first of the two logins the file allows. The count at the end of the test
    // depends on it.
    const std::string bearer = "Bearer " + rawLogin(url, "config01", true);
    struct Case {
        std::string body;
        int status;
    };
    // The maximum itself is allowed: 1000 passes and 1001 does not. SummerCup is accepted with 5,
    // so its 400 comes from the value, while the last case is refused for a name outside the list.
    const std::vector<Case> cases = {
        {R"({"name":"SpringCup","value":1000})", 200},
        {R"({"name":"SummerCup","value":5})", 200},
        {R"({"name":"SummerCup","value":1001})", 400},
        {R"({"name":"AllUserRanking_Stage1","value":5})", 400},
    };
    for (const Case& c : cases) EXPECT_EQ(rawRequest(url, "POST", "/v1/statistics", bearer, c.body).status, c.status) << c.body;
    const RawReply vip = rawRequest(url, "POST", "/v1/user-data", bearer, R"({"data":{"会員ランク":"9"}})");
    EXPECT_EQ(vip.status, 403) << "a key the file names is the operator's";
    // The operator-key list adds to the built-in keys and does not replace them, since ptの付与 is
    // still refused although the file does not name it.
    EXPECT_EQ(rawRequest(url, "POST", "/v1/user-data", bearer, R"({"data":{"ptの付与":"9"}})").status, 403)
        << "the present stays the operator's beside it";
    // The second login uses up the burst of 2 and the third is refused, which rawLogin reports as
    // an empty token.
    EXPECT_FALSE(rawLogin(url, "config01", false).empty());
    EXPECT_TRUE(rawLogin(url, "config01", false).empty()) << "the login budget of the file holds";
}

// A write's "expected" values: checked against what is stored, and refused when not a map of strings.
TEST(ServerUserData, AWriteWithExpectedValuesIsMadeOnlyWhileTheyStand) {
    BackendEnvironment environment(Target::HttpSqlite);
    const std::string url = environment.server().url();
    const std::string bearer = "Bearer " + rawLogin(url, "expect01", true);
    // The cases build on one another. The first stores "5", and its expectation of "0" holds
    // although the player has no such key yet. The second then fails because "5" is not "4". In
    // the fourth the number 5 is malformed even though "5" is stored, as values must be strings.
    // The last has a true expectation, but that does not open an operator key.
    const struct {
        const char* body;
        int status;
        const char* code;
    } cases[] = {
        {R"({"data":{"ptの所持数":"5"},"expected":{"ptの付与":"0"}})", 200, ""},
        {R"({"data":{"ptの所持数":"6"},"expected":{"ptの所持数":"4"}})", 409, "conflict"},
        {R"({"data":{"ptの所持数":"6"},"expected":"ptの所持数"})", 400, "invalid_request"},
        {R"({"data":{"ptの所持数":"6"},"expected":{"ptの所持数":5}})", 400, "invalid_request"},
        {R"({"data":{"ptの付与":"9"},"expected":{"ptの所持数":"5"}})", 403, "forbidden"},
    };
    for (const auto& c : cases) {
        const RawReply reply = rawRequest(url, "POST", "/v1/user-data", bearer, c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        // A write that succeeds has no error object to compare.
        if (c.status != 200) {
            EXPECT_EQ(reply.body["error"]["code"], c.code) << c.body;
        }
    }
    // The whole map is compared, which also shows that naming ptの付与 in "expected" did not store
    // it.
    EXPECT_EQ(rawRequest(url, "GET", "/v1/user-data", bearer, "").body["data"], (nlohmann::json{{"ptの所持数", "5"}}))
        << "only the write whose expectation held is kept";
}

TEST(ServerLogging, TheLogRotatesBySizeAndKeepsTheChosenLevel) {
    TemporaryDirectory directory;
    const auto log = directory.path() / "requests.log";
    // Three files appear only once more than two of them have been filled. With 4000 bytes each
    // that takes more than 8000 bytes, or about 40 for each of the 200 requests below. Fewer
    // requests or a larger limit could leave the test without a second rotation.
    BackendEnvironment environment(Target::HttpSqlite, {"--log-file", log.string(), "--log-max-bytes", "4000",
                                                        "--log-files", "2", "--log-level", "info"});
    const std::string url = environment.server().url();
    for (int i = 0; i < 200; ++i) rawRequest(url, "GET", "/v1/health", "", "");
    // The server has to end before the directory is read, or a rotation could rename files during
    // the listing and the last lines might be missing.
    environment.server().stop();
    std::vector<std::filesystem::path> files;
    // The prefix finds the current log and the rotated ones without relying on how rotated names
    // are formed.
    for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
        if (entry.path().filename().string().starts_with("requests")) files.push_back(entry.path());
    EXPECT_EQ(files.size(), 3u) << "the file and two rotated ones";
    for (const auto& file : files) EXPECT_LE(std::filesystem::file_size(file), 4000u) << file;
    // This is the file under its original name, so it shows that logging went on there after the
    // rotations.
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("GET /v1/health 200"), std::string::npos);

    TemporaryDirectory quiet;
    const auto warnLog = quiet.path() / "warn.log";
    // The second server logs into its own directory, and its two requests are one answered 200 and
    // one refused with 401, so a single log shows both sides of the level.
    BackendEnvironment warned(Target::HttpSqlite, {"--log-file", warnLog.string(), "--log-level", "warn"});
    rawRequest(warned.server().url(), "GET", "/v1/health", "", "");
    rawRequest(warned.server().url(), "GET", "/v1/user-data", "", "");
    warned.server().stop();
    std::ifstream warnIn(warnLog);
    const std::string warnText((std::istreambuf_iterator<char>(warnIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(warnText.find("GET /v1/health 200"), std::string::npos) << "answers that went well are not logged";
    EXPECT_NE(warnText.find("GET /v1/user-data 401"), std::string::npos) << "refusals are";
}

}  // namespace
}  // namespace backend_test
