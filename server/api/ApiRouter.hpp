#pragma once
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "server/api/ErrorCode.hpp"
#include "server/storage/Completion.hpp"

namespace server {

class GameService;
class LoginBudgets;
class RateLimiter;

// The budgets a router counts calls against.
struct RouterLimits {
    LoginBudgets& logins;
    RateLimiter& callsPerSession;  // counted in this process, before the call is routed
};

// One HTTP request as the router needs it, whatever server library received it.
struct ApiRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::string authorization;  // the Authorization header
    std::string body;
    std::string clientAddress;
};

struct ApiResponse {
    int status = 200;
    std::string body;  // a JSON object but for the metrics text
    std::string contentType = "application/json";
};

// The HTTP + JSON face of GameService:
//   POST /v1/login        {"customId", "createAccount", "profile"} -> {"sessionToken", "newlyCreated"[, "displayName"]}
//   POST /v1/logout       ends the session of the token it carries
//   POST /v1/display-name {"displayName"}
//   POST /v1/user-data    {"data": {key: value, …}}
//   GET  /v1/user-data    -> {"data": {…}}
//   POST /v1/statistics   {"name", "value"}
//   GET  /v1/leaderboard?statistic=…&start=0&max=10 -> {"entries": [{"position", "displayName", "value"}]}
//   GET  /v1/health       -> {"status": "ok"} while the process runs
//   GET  /v1/ready        -> {"status": "ready"} when the storage answers, else 503
// Every call but login and health carries "Authorization: Bearer <token>". A refusal is
// {"error": {"code", "message"}} with a matching status. Logins are rate-limited per client
// address and per account, every other call with a token per session. One log line per
// request: address, method, path, status, never a token or custom id. A write is answered
// when it is durable and a read when the storage answered, from the thread that saw it; nothing
// waits for them meanwhile. Only a login and the readiness check wait on the calling thread.
class ApiRouter {
public:
    // The status of the answer, so the sink can choose the line's level, and the line.
    using LogSink = std::function<void(int status, const std::string&)>;

    ApiRouter(GameService& service, RouterLimits limits, LogSink log);

    using Respond = std::function<void(ApiResponse)>;

    // Answers the request through respond: at once for a refusal, when the storage has answered
    // for a read, after the commit for a write. The request need not outlive the call.
    void handle(const ApiRequest& request, Respond respond);
    // handle(), waiting for the answer.
    ApiResponse handle(const ApiRequest& request);
    // The body of a refusal made before the router saw the request (a body too large).
    static ApiResponse refusal(ErrorCode code, const std::string& message);
    // Whether handle() may wait for the storage before it returns (the readiness check), so that
    // the request belongs on a thread that may block.
    static bool mayBlock(const ApiRequest& request);
    // The methods a path answers to, as an Allow header lists them; empty for no route.
    static std::string allowedMethods(const std::string& path);

private:
    // reply gets the answer's body, encoded.
    void route(const ApiRequest& request, Completion<std::string> reply);
    void login(const ApiRequest& request, Completion<std::string> reply);

    GameService& service_;
    RouterLimits limits_;
    LogSink log_;
};

}  // namespace server
