// The HTTP front under clients that misbehave, seen from raw sockets: each attack is cut off or
// refused, and a well-behaved client is answered while they run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"
#include "backend/RawSocket.hpp"

namespace backend_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A complete HTTP/1.1 request that asks for no close, so the connection stays open after the
// answer. Tests can therefore send it several times in a row, put it behind other requests, or use
// it to leave an idle keep-alive connection.
const std::string kHealth = "GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n";

// Frames data as one chunk of a chunked body: the size in hex, the data, each followed by CRLF.
// chunk("12345678") gives "8\r\n12345678\r\n", and 64 KiB is announced as "10000". Empty data
// would give "0\r\n\r\n", which ends the body, so callers that want an open body pass at least one
// byte.
std::string chunk(const std::string& data) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", data.size());
    return std::string(size) + "\r\n" + data + "\r\n";
}

// Returns the head alone. The caller appends the chunks, and the body stays unfinished until
// "0\r\n\r\n" is sent.
std::string chunkedPost(const std::string& path) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
}

// Kilobytes of memory the process holds (VmRSS).
long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The wanted line looks like "VmRSS:   12345 kB": cutting the six characters of the label
    // leaves blanks, which std::stol skips, and it stops at the unit. When the file cannot be
    // opened or has no such line, the loop finds nothing and the result is -1.
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return -1;
}

// A well-behaved client on its own connection each time: the slowest of `count` health checks.
Clock::duration slowestAnswer(int port, int count) {
    Clock::duration slowest{};
    for (int i = 0; i < count; ++i) {
        // The clock starts before the connection is opened, so a wait to be accepted counts as
        // part of the answer time.
        const auto started = Clock::now();
        RawSocket client(port);
        client.send(kHealth);
        const std::string answer = client.receiveAnswers(1, 2s);
        slowest = std::max(slowest, Clock::now() - started);
        EXPECT_EQ(answerStatuses(answer), std::vector<int>{200});
        // The pause spreads the checks out: 20 of them cover at least 400 ms of the attacks
        // instead of one lucky instant.
        std::this_thread::sleep_for(20ms);
    }
    return slowest;
}

TEST(ServerTransport, AWellBehavedClientIsAnsweredWhileAttacksRun) {
    // The cap per address must exceed the 400 idle connections that share one address, or they
    // would be refused instead of held. The 3 s header deadline is well above the pauses of the
    // measurement, about 0.7 s in all.
    BackendEnvironment environment(Target::HttpSqlite,
                                   {"--header-timeout-ms", "3000", "--max-connections-per-address", "1000"});
    const int port = environment.server().port();
    // The baseline is read before any attacking connection is opened.
    const long before = residentKb(environment.server().pid());
    std::atomic<bool> attacking{true};
    // 64 connections that trickle a header line at a time, 400 that say nothing, 4 that
    // stream chunked bodies without end, each group from its own address.
    std::vector<RawSocket> tricklers, idlers;
    for (int i = 0; i < 64; ++i) {
        tricklers.emplace_back(port, "127.0.0.2");
        // Only the request line is sent, without the blank line that ends a header, so the server
        // has to go on waiting for more.
        tricklers.back().send("GET /v1/health HTTP/1.1\r\n");
    }
    for (int i = 0; i < 400; ++i) idlers.emplace_back(port, "127.0.0.3");
    std::thread trickle([&] {
        while (attacking)
            for (auto& s : tricklers) {
                // One round over the 64 sockets takes at least 192 ms, so each connection gets a
                // new line about five times a second at most. The flag is looked at only between
                // rounds, so the join below may wait for a round to finish.
                s.send("X-Slow: 1\r\n");
                std::this_thread::sleep_for(3ms);
            }
    });
    // Atomic because the four flood threads all add to it.
    std::atomic<int> refusedBodies{0};
    std::vector<std::thread> floods;
    for (int i = 0; i < 4; ++i)
        floods.emplace_back([&] {
            const std::string piece = chunk(std::string(64 * 1024, '9'));
            while (attacking) {
                RawSocket flood(port, "127.0.0.4");
                flood.send(chunkedPost("/v1/login"));
                // Sends up to 4096 pieces of 64 KiB, 256 MiB per connection, and stops early once
                // a send reports failure. The final empty chunk is never sent, so an answer can
                // only come from a refusal before the body's end.
                for (int n = 0; n < 4096 && flood.send(piece); ++n) {
                }
                if (answerStatuses(flood.receiveFor(500ms)) == std::vector<int>{413}) ++refusedBodies;
                std::this_thread::sleep_for(10ms);
            }
        });
    // Gives the trickle and the floods time to get under way before the answers are timed.
    std::this_thread::sleep_for(300ms);

    const auto slowest = slowestAnswer(port, 20);
    EXPECT_LT(slowest, 100ms) << "slowest answer "
                              << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms";
    // Read while the attacks still run; after the flag is cleared the buffers in question could
    // already be gone.
    const long during = residentKb(environment.server().pid());
    // The flag has to be cleared before the joins, since the threads loop until then. The joins in
    // turn must come before the sockets and counters the threads refer to go out of scope, and
    // they make the count below final.
    attacking = false;
    trickle.join();
    for (auto& f : floods) f.join();
    EXPECT_GT(refusedBodies, 0) << "endless chunked bodies are refused";
    // Bodies are refused as they arrive, never gathered whole (that was hundreds of MB here): a
    // few MB more at most, and under AddressSanitizer up to some 60 MB more, which it keeps of
    // the freed buffers to catch a use after free.
    EXPECT_LT(during - before, 128 * 1024) << before << " kB before, " << during << " kB during";
}

TEST(ServerTransport, SlowOrSilentConnectionsAreClosedAtTheirDeadline) {
    BackendEnvironment environment(Target::HttpSqlite, {"--header-timeout-ms", "400", "--body-timeout-ms", "400"});
    const int port = environment.server().port();
    struct Case {
        const char* what;
        std::string opening;
        std::string trickle;  // sent every 100 ms after the opening
    };
    // None of the unfinished requests can complete by trickling during the test: at one byte each
    // 100 ms, the body of 1000 bytes would need 100 s, while the loop lasts about 4 s. Only a
    // deadline can therefore end them.
    const std::vector<Case> cases = {
        {"a connection that sends nothing", "", ""},
        {"a header that trickles in", "GET /v1/health HTTP/1.1\r\n", "X-Slow: 1\r\n"},
        {"a body that trickles in", "POST /v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n", "{"},
        {"a chunked body that trickles in", chunkedPost("/v1/login"), chunk("{")},
        {"a keep-alive connection idle after an answer", kHealth, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawSocket socket(port);
        socket.send(c.opening);
        bool closed = false;
        // Ten times the deadline: trickling keeps it open no longer than silence does.
        for (int i = 0; i < 40 && !closed; ++i) {
            if (!c.trickle.empty()) socket.send(c.trickle);
            // The wait is also the pace of the loop: each round that finds the connection open
            // takes up to 100 ms, and this sets the interval between trickled pieces.
            closed = socket.closedWithin(100ms);
        }
        EXPECT_TRUE(closed);
    }
}

TEST(ServerTransport, PipelinedRequestsAreAnsweredInOrder) {
    BackendEnvironment environment(Target::HttpSqlite);
    RawSocket socket(environment.server().port());
    const std::string login = R"({"customId":"pipe0001","createAccount":true})";
    // Five requests go out in one send. Their differing outcomes make the order visible: health
    // 200, user data without a token 401, an unknown path 404, login 200, health 200. The login's
    // Content-Length must match its body exactly, because the next request starts at the very next
    // byte.
    socket.send(kHealth + "GET /v1/user-data HTTP/1.1\r\nHost: x\r\n\r\n" + "GET /v1/nothing HTTP/1.1\r\nHost: x\r\n\r\n" +
                "POST /v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(login.size()) + "\r\n\r\n" +
                login + kHealth);
    const std::string answers = socket.receiveAnswers(5, 5s);
    EXPECT_EQ(answerStatuses(answers), (std::vector<int>{200, 401, 404, 200, 200}));
    EXPECT_NE(answers.find("sessionToken"), std::string::npos);
}

TEST(ServerTransport, ChunkedBodiesWithinTheLimitAreReadAndPastItRefused) {
    BackendEnvironment environment(Target::HttpSqlite, {"--max-body", "4096"});
    const int port = environment.server().port();
    {
        RawSocket socket(port);
        // The JSON is split between two chunks and neither half parses alone, so a 200 shows that
        // the server joined them.
        socket.send(chunkedPost("/v1/login") + chunk(R"({"customId":"chunk001",)") + chunk(R"("createAccount":true})") +
                    "0\r\n\r\n");
        const std::string answer = socket.receiveAnswers(1, 5s);
        EXPECT_EQ(answerStatuses(answer), std::vector<int>{200});
        EXPECT_NE(answer.find("sessionToken"), std::string::npos);
    }
    struct Case {
        const char* what;
        std::string request;
    };
    // Each case passes 4096 bytes in another way, and none sends a complete body. The small chunks
    // add up to 600 × 8 = 4800 bytes, past the limit at the 513th. The single chunk declares hex
    // 100000, which is 1,048,576 bytes, but sends 100. The last case sends only a header that
    // declares 5000. The refusal must therefore rest on the running total or on the declared size.
    const std::vector<Case> cases = {
        {"many small chunks", chunkedPost("/v1/login") + [] {
             std::string chunks;
             for (int i = 0; i < 600; ++i) chunks += chunk("12345678");
             return chunks;
         }()},
        {"one chunk declared past the limit", chunkedPost("/v1/login") + "100000\r\n" + std::string(100, 'x')},
        {"a Content-Length past the limit", "POST /v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawSocket socket(port);
        socket.send(c.request);
        const std::string answer = socket.receiveAnswers(1, 5s);
        EXPECT_EQ(answerStatuses(answer), std::vector<int>{413});
        EXPECT_NE(answer.find("payload_too_large"), std::string::npos);
        EXPECT_TRUE(socket.closedWithin(2s)) << "the rest of the body is not read";
    }
}

TEST(ServerTransport, HeadAndOptionsAreAnswered) {
    BackendEnvironment environment(Target::HttpSqlite);
    const int port = environment.server().port();
    RawSocket get(port);
    get.send(kHealth);
    const std::string full = get.receiveAnswers(1, 5s);
    // The body starts four characters past the start of the first blank line; its size is what the
    // HEAD answer has to declare.
    const std::string body = full.substr(full.find("\r\n\r\n") + 4);

    RawSocket head(port);
    // A GET follows the HEAD on the same connection, so a body wrongly sent for the HEAD would
    // show up between the two answers.
    head.send("HEAD /v1/health HTTP/1.1\r\nHost: x\r\n\r\n" + kHealth);
    const std::string headAnswers = head.receiveAnswers(2, 5s, true);
    EXPECT_EQ(answerStatuses(headAnswers), (std::vector<int>{200, 200})) << "no body came between the two";
    EXPECT_NE(headAnswers.find("Content-Length: " + std::to_string(body.size())), std::string::npos);
    EXPECT_EQ(headAnswers.substr(headAnswers.find("\r\n\r\n") + 4, 4), "HTTP") << "the HEAD answer has no body";

    struct Case {
        std::string path;
        int status;
        std::string allow;
    };
    // The expected Allow list differs with what each path accepts, and "*" asks about the server
    // as a whole. An empty list means that the header is not checked, as for the unknown path.
    const std::vector<Case> cases = {
        {"/v1/user-data", 204, "GET, HEAD, POST, OPTIONS"},
        {"/v1/login", 204, "POST, OPTIONS"},
        {"/v1/leaderboard", 204, "GET, HEAD, OPTIONS"},
        {"*", 204, "GET, HEAD, POST, OPTIONS"},
        {"/v1/nothing", 404, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RawSocket socket(port);
        socket.send("OPTIONS " + c.path + " HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::string answer = socket.receiveAnswers(1, 5s);
        EXPECT_EQ(answerStatuses(answer), std::vector<int>{c.status});
        if (!c.allow.empty()) {
            EXPECT_NE(answer.find("Allow: " + c.allow + "\r\n"), std::string::npos) << answer;
        }
    }
}

TEST(ServerTransport, AnHttp10ClientIsAnsweredInItsVersionAndKeptOnlyWhenItAsks) {
    BackendEnvironment environment(Target::HttpSqlite);
    const int port = environment.server().port();
    const std::string health10 = "GET /v1/health HTTP/1.0\r\n\r\n";
    const std::string kept10 = "GET /v1/health HTTP/1.0\r\nConnection: keep-alive\r\n\r\n";

    RawSocket once(port);
    once.send(health10);
    const std::string answer = once.receiveAnswers(1, 5s);
    // rfind with position 0 can match only at the very start, so this tests the prefix of the
    // answer.
    EXPECT_EQ(answer.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << answer;
    EXPECT_EQ(answer.find("Connection:"), std::string::npos) << "closing is HTTP/1.0's default";
    EXPECT_TRUE(once.closedWithin(2s));

    RawSocket kept(port);
    // Both requests travel on one connection, so the second is answered only if the server kept it
    // open after the first.
    kept.send(kept10 + kept10);
    const std::string answers = kept.receiveAnswers(2, 5s);
    EXPECT_EQ(answerStatuses(answers), (std::vector<int>{200, 200}));
    // The first and last occurrence differ only when the header appears at least twice, once in
    // each answer. If it were missing, both searches would give npos and the check would fail.
    EXPECT_NE(answers.find("Connection: keep-alive\r\n"), answers.rfind("Connection: keep-alive\r\n")) << answers;
}

TEST(ServerTransport, ConnectionsPastTheCapsAreRefused) {
    BackendEnvironment environment(Target::HttpSqlite,
                                   {"--max-connections-per-address", "5", "--max-connections", "12"});
    const int port = environment.server().port();
    std::vector<RawSocket> held;
    for (int i = 0; i < 5; ++i) {
        held.emplace_back(port, "127.0.0.2");
        held.back().send(kHealth);
        // Waiting for each answer makes sure that the server has taken in the connection before
        // the next one is opened; keeping the socket in the vector holds its place.
        ASSERT_EQ(answerStatuses(held.back().receiveAnswers(1, 5s)), std::vector<int>{200});
    }
    RawSocket sixth(port, "127.0.0.2");
    sixth.send(kHealth);
    EXPECT_EQ(answerStatuses(sixth.receiveFor(2s)), std::vector<int>{503}) << "past the cap of its address";
    // Other addresses still get in, up to the total.
    for (int i = 0; i < 7; ++i) {
        held.emplace_back(port, i < 5 ? "127.0.0.3" : "127.0.0.5");
        held.back().send(kHealth);
        EXPECT_EQ(answerStatuses(held.back().receiveAnswers(1, 5s)), std::vector<int>{200});
    }
    // This address holds no connection yet, so only the total cap can refuse it.
    RawSocket pastTotal(port, "127.0.0.4");
    pastTotal.send(kHealth);
    EXPECT_EQ(answerStatuses(pastTotal.receiveFor(2s)), std::vector<int>{503}) << "past the total cap";
    held.clear();
    // Closed connections give their places back.
    std::this_thread::sleep_for(200ms);
    // This address had reached its own cap and the server its total, so an answer here shows that
    // both counts went down.
    RawSocket later(port, "127.0.0.2");
    later.send(kHealth);
    EXPECT_EQ(answerStatuses(later.receiveAnswers(1, 5s)), std::vector<int>{200});
}

TEST(ServerTransport, AStopAnswersTheRequestUnderWayThenEnds) {
    BackendEnvironment environment(Target::HttpSqlite);
    const int port = environment.server().port();
    const std::string token = rawLogin(environment.server().url(), "stop0001", true);
    ASSERT_FALSE(token.empty());
    RawSocket idle(port);
    RawSocket underWay(port);
    const std::string body = R"({"data":{"ptの所持数":"77"}})";
    // Announces the full length in bytes but sends only the first five, which leaves the request
    // unfinished when the stop arrives.
    underWay.send("POST /v1/user-data HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                  "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 5));
    // Lets the server read the partial request first; otherwise the stop might find a connection
    // on which nothing had begun.
    std::this_thread::sleep_for(200ms);
    environment.server().askToStop();
    EXPECT_TRUE(idle.closedWithin(2s)) << "an idle connection is closed at once";
    underWay.send(body.substr(5));
    const std::string answer = underWay.receiveAnswers(1, 5s);
    EXPECT_EQ(answerStatuses(answer), std::vector<int>{200});
    EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    // The result is a wait status, not an exit code: WIFEXITED rules out death by a signal before
    // WEXITSTATUS is read.
    const int status = environment.server().waitForExit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Starting the server again and reading the value back shows that the write answered during
    // the stop was really stored.
    environment.startServer();
    const std::string again = rawLogin(environment.server().url(), "stop0001", false);
    EXPECT_EQ(rawRequest(environment.server().url(), "GET", "/v1/user-data", "Bearer " + again, "").body["data"]["ptの所持数"],
              "77");
}

}  // namespace
}  // namespace backend_test
