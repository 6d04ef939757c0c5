// The server's request handling behind the transport: the first byte picks a call and whether it
// carries a valid session, the rest is the request body (or the leaderboard's query). Bodies are
// also run through the input rules directly. Every request must get an answer that is a JSON
// object, and no request may end in an internal error; a rule may refuse only with a ServiceError.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/TemporaryDirectory.hpp"
#include "server/api/ApiRouter.hpp"
#include "server/api/GameService.hpp"
#include "server/api/InputRules.hpp"
#include "server/api/LocalLoginBudgets.hpp"
#include "server/api/RateLimiter.hpp"
#include "server/api/ServiceError.hpp"
#include "server/storage/SqliteStorage.hpp"

namespace {

using server::ApiRequest;

// The database lives in a folder of this process's own, removed with it when the process ends
// (the storage's writer needs a file beside its readers).
struct Server {
    backend_test::TemporaryDirectory folder;
    server::SqliteStorage storage{folder.path() / "fuzz.db", 1};
    server::GameService service{storage, server::ServiceRules{}, std::string(32, 'k')};
    server::RateLimiter unlimited{1e9, 1e9};
    server::LocalLoginBudgets logins{unlimited, unlimited};
    server::ApiRouter router{service, {logins, unlimited}, nullptr};
    std::string token;

    Server() {
        const auto reply = router.handle({"POST", "/v1/login", {}, "", R"({"customId": "fuzzer", "createAccount": true})", "fuzz"});
        token = nlohmann::json::parse(reply.body).at("sessionToken").get<std::string>();
    }
};

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

template <class Check>
void refusesOnlyAsInvalid(Check check) {
    try {
        check();
    } catch (const server::ServiceError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Server s;
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    ApiRequest request{"POST", "", {}, (data[0] & 0x80) ? "" : "Bearer " + s.token, body, "fuzz"};
    switch (data[0] % 6) {
        case 0: request.path = "/v1/login"; break;
        case 1: request.path = "/v1/display-name"; break;
        case 2: request.path = "/v1/user-data"; break;
        case 3: request.path = "/v1/statistics"; break;
        case 4:
            request.method = "GET";
            request.path = "/v1/leaderboard";
            request.query = {{"statistic", body.substr(0, body.find('&'))}, {"start", "0"}, {"max", body.substr(body.find('&') + 1)}};
            break;
        default: request.method = "GET"; request.path = "/v1/user-data"; break;
    }
    const auto response = s.router.handle(request);
    if (response.status == 500) finding("internal error for " + request.path + ": " + response.body);
    const auto answer = nlohmann::json::parse(response.body, nullptr, false);
    if (!answer.is_object()) finding("the answer is not a JSON object: " + response.body);

    refusesOnlyAsInvalid([&] { server::InputRules::checkCustomId(body); });
    refusesOnlyAsInvalid([&] { server::InputRules::checkDisplayName(body); });
    refusesOnlyAsInvalid([&] { server::InputRules::checkStatisticName(body); });
    return 0;
}
