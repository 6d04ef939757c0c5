/*
 * Turns an HTTP request into a call of the service and the outcome, a value or an exception, into
 * a JSON answer. handle() wraps the caller's respond in a completion that builds the response and
 * the log line; route() picks the operation by path and method, reads its fields and hands that
 * completion on, adapted so that the service's result becomes a body. A failure either is thrown
 * before the hand-over and caught in handle(), or arrives later as an exception pointer, and both
 * end in the same completion. The field helpers refuse bad input by throwing.
 */
#include "server/api/ApiRouter.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/json/BoundedJson.hpp"
#include "server/api/GameService.hpp"
#include "server/api/InputRules.hpp"
#include "server/api/LoginBudgets.hpp"
#include "server/api/RateLimiter.hpp"
#include "server/api/ServiceError.hpp"
#include "server/storage/StorageError.hpp"

namespace server {
namespace {

using nlohmann::json;

// Being noreturn, it can end a branch in parseBody() or field() without a return after it. What it
// throws reaches the client as status 400.
[[noreturn]] void refuse(const std::string& message) { throw ServiceError(ErrorCode::InvalidRequest, message); }

// Compact output without indentation. Bytes that are not valid UTF-8 become the replacement
// character; the library's default would throw and cost the whole answer.
std::string encode(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// A string as encode() writes it: plain ASCII as it stands between quotes (most names, and no
// name at all), anything else through the JSON library.
void appendJsonString(std::string& out, const std::string& text) {
    // An empty text passes, since all_of holds for no characters, and comes out as two quotes. A
    // name such as a"b fails the test and is escaped by the library.
    const bool plain = std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    });
    if (!plain) {
        out += encode(text);
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

// The hottest answer of all, written straight out: building it as JSON values first cost more
// than reading the rows. The same text encode() makes of it.
std::string leaderboardBody(const std::vector<LeaderboardEntry>& entries) {
    // The keys stand in alphabetical order because the JSON library sorts an object's keys;
    // another order here would no longer match encode(). No entries at all give {"entries":[]}.
    std::string body = R"({"entries":[)";
    for (const auto& entry : entries) {
        // Comparing addresses finds the first entry, which works because entry is a reference into
        // the vector and not a copy.
        if (&entry != &entries.front()) body += ',';
        body += R"({"displayName":)";
        appendJsonString(body, entry.displayName);
        body += R"(,"position":)";
        body += std::to_string(entry.position);
        body += R"(,"value":)";
        body += std::to_string(entry.value);
        body += '}';
    }
    body += "]}";
    return body;
}

json parseBody(const std::string& body) {
    json parsed;
    try {
        parsed = platform::BoundedJson::parse(body);
    } catch (const platform::BoundedJson::Error&) {
        // Without the reader's detail, which quotes the body back.
        refuse("the request body is not valid JSON");
    }
    // An array or a bare number is valid JSON too, but the field helpers look values up by name
    // and need an object.
    if (!parsed.is_object()) refuse("the request body must be a JSON object");
    return parsed;
}

// The result refers into body, which has to outlive it. A field that is present with the value
// null counts as found and is left to the caller's type check.
const json& field(const json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end()) refuse(std::string("the request needs the field \"") + name + "\"");
    return *it;
}

std::string stringField(const json& body, const char* name) {
    const json& value = field(body, name);
    if (!value.is_string()) refuse(std::string("\"") + name + "\" must be a string");
    return value.get<std::string>();
}

// Only a missing field means false; null, 0 or "true" in quotes is refused, so a client's mistake
// does not pass for a choice.
bool optionalFlag(const json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end()) return false;
    if (!it->is_boolean()) refuse(std::string("\"") + name + "\" must be true or false");
    return it->get<bool>();
}

std::int32_t int32Field(const json& body, const char* name) {
    const json& value = field(body, name);
    // The range is checked before get(), which narrows without complaint: 2147483648 would come
    // out as -2147483648.
    if (!platform::BoundedJson::fits<std::int32_t>(value))
        refuse(std::string("\"") + name + "\" must be a whole number between -2147483648 and 2147483647");
    return value.get<std::int32_t>();
}

UserData userDataField(const json& body, const char* name) {
    const json& data = field(body, name);
    if (!data.is_object()) refuse(std::string("\"") + name + "\" must be an object of keys to string values");
    UserData entries;
    for (const auto& [key, value] : data.items()) {
        // Numbers and flags are refused, not converted to text. The throw drops what was gathered
        // so far, so the caller gets the whole map or nothing.
        if (!value.is_string()) refuse(std::string("every value in \"") + name + "\" must be a string");
        entries.emplace(key, value.get<std::string>());
    }
    return entries;
}

int queryInt(const ApiRequest& request, const char* name, int fallback) {
    const auto it = request.query.find(name);
    if (it == request.query.end()) return fallback;
    const std::string& text = it->second;
    // Nine digits at most keep stoi() in range, since 999999999 fits an int and ten digits may
    // not. A sign is no digit, so negative numbers are refused here. A parameter that is present
    // but empty is refused as well and does not get the fallback.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        refuse(std::string("the query parameter \"") + name + "\" must be a small whole number");
    return std::stoi(text);
}

std::string loginBody(const LoginReply& answer) {
    json out = {{"sessionToken", answer.sessionToken}, {"newlyCreated", answer.newlyCreated}};
    if (answer.displayName) out["displayName"] = *answer.displayName;
    return encode(out);
}

ServiceError tooManyFromAddress() {
    return ServiceError(ErrorCode::TooManyRequests, "too many logins from this address; wait a moment and try again");
}

std::string bearerToken(const ApiRequest& request) {
    static const std::string kScheme = "Bearer ";
    // The scheme is compared with its case and its space. A missing header, another scheme and a
    // bare "Bearer " all give an empty token, which route() counts against no session and the
    // service refuses where it needs one.
    if (!request.authorization.starts_with(kScheme)) return {};
    return request.authorization.substr(kScheme.size());
}

// Paths come from the client: the log gets them without line breaks and cut short.
std::string loggable(const std::string& text) {
    std::string out;
    // The cast keeps the bytes of UTF-8 text as they are: where char is signed they would be
    // negative, fall below 0x20 and turn into question marks.
    for (char c : text.substr(0, 200)) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    return out;
}

}  // namespace

// The service is kept by reference, and the copied limits hold references themselves, so the
// service and both budgets have to outlive the router.
ApiRouter::ApiRouter(GameService& service, RouterLimits limits, LogSink log)
    : service_(service), limits_(limits), log_(std::move(log)) {}

ApiResponse ApiRouter::refusal(ErrorCode code, const std::string& message) {
    return {httpStatus(code), encode({{"error", {{"code", wireName(code)}, {"message", message}}}})};
}

// Only the path counts here: a POST to it is reported as blocking too, although route() then finds
// no operation for it.
bool ApiRouter::mayBlock(const ApiRequest& request) { return request.path == "/v1/ready"; }

// This table is separate from the branches in route(), so a new operation has to be entered in
// both places.
std::string ApiRouter::allowedMethods(const std::string& path) {
    static const std::map<std::string, std::string, std::less<>> kRoutes = {
        {"*", "GET, HEAD, POST, OPTIONS"},           {"/v1/health", "GET, HEAD, OPTIONS"},
        {"/v1/ready", "GET, HEAD, OPTIONS"},         {"/metrics", "GET, HEAD, OPTIONS"},
        {"/v1/login", "POST, OPTIONS"},              {"/v1/logout", "POST, OPTIONS"},
        {"/v1/display-name", "POST, OPTIONS"},       {"/v1/statistics", "POST, OPTIONS"},
        {"/v1/user-data", "GET, HEAD, POST, OPTIONS"}, {"/v1/leaderboard", "GET, HEAD, OPTIONS"},
    };
    const auto it = kRoutes.find(path);
    return it == kRoutes.end() ? std::string() : it->second;
}

void ApiRouter::handle(const ApiRequest& request, Respond respond) {
    // Only what the log line needs is kept for a later answer.
    std::string line = log_ ? loggable(request.clientAddress + " " + request.method + " " + request.path) : std::string();
    // The completion may run long after handle() has returned, so it owns the line and respond. It
    // also uses this, which means the router has to outlive its pending answers.
    Completion<std::string> reply = [this, line = std::move(line), respond = std::move(respond)](
                                        std::exception_ptr failure, std::string body) {
        ApiResponse response{200, {}};
        std::string outcome;
        try {
            // Rethrowing lets one row of handlers sort failures that were thrown at once and those
            // that came later.
            if (failure) std::rethrow_exception(failure);
            response.body = std::move(body);
        } catch (const ServiceError& e) {
            response = refusal(e.code(), e.what());
            outcome = std::string(" ") + std::string(wireName(e.code()));
        } catch (const StorageError& e) {
            // The client gets a general sentence, while the exception's own text goes only to the
            // log. The same holds for internal errors below.
            response = refusal(ErrorCode::StorageUnavailable, "the server cannot reach its storage right now; try again");
            outcome = std::string(" storage: ") + e.what();
        } catch (const std::exception& e) {
            response = refusal(ErrorCode::InternalError, "the server failed to handle the call");
            outcome = std::string(" internal: ") + e.what();
        }
        // The status and outcome are added after loggable() has cut the line, so a very long path
        // cannot push them out.
        if (log_) log_(response.status, line + " " + std::to_string(response.status) + outcome);
        respond(std::move(response));
    };
    try {
        // route() gets a copy of the completion, so the handler below can still answer when it
        // throws.
        route(request, reply);
    } catch (...) {
        // Nothing was queued: route throws only before it hands the reply on.
        reply(std::current_exception(), {});
    }
}

ApiResponse ApiRouter::handle(const ApiRequest& request) {
    return awaitCompletion<ApiResponse>([&](Completion<ApiResponse> done) {
        // The failure passed on is always null, because a failed call has already become a
        // response with an error status by this point.
        handle(request, [done = std::move(done)](ApiResponse response) { done(nullptr, std::move(response)); });
    });
}

void ApiRouter::route(const ApiRequest& request, Completion<std::string> reply) {
    const std::string& path = request.path;
    const bool get = request.method == "GET", post = request.method == "POST";
    // A call with a token counts against its session, whether the token turns out good or not:
    // guessing tokens is slowed down as well.
    const std::string token = bearerToken(request);
    // This runs before the path is looked at, so a call to an unknown path uses up the session's
    // budget too.
    if (!token.empty() && !limits_.callsPerSession.allow(token))
        throw ServiceError(ErrorCode::TooManyRequests, "too many calls in this session; wait a moment and try again");
    // What a write answers once it is durable.
    const auto empty = [](Completion<std::string> done) {
        return chain<std::string, void>(std::move(done), [] { return std::string("{}"); });
    };
    if (path == "/v1/health" && get) {
        reply(nullptr, encode({{"status", "ok"}}));
    } else if (path == "/v1/ready" && get) {
        // The call returns normally only when the storage answered. Its exception leaves route()
        // and is turned into the error answer by handle(), so the next line is not reached.
        service_.checkReady();
        reply(nullptr, encode({{"status", "ready"}}));
    } else if (path == "/v1/login" && post) {
        login(request, std::move(reply));
    } else if (path == "/v1/logout" && post) {
        service_.logoutAsync(token, empty(std::move(reply)));
    } else if (path == "/v1/display-name" && post) {
        // The body is read before the service sees the token, so a malformed one is refused as
        // such even without a valid session. The other writes that take a body do the same.
        const json body = parseBody(request.body);
        service_.updateDisplayNameAsync(token, stringField(body, "displayName"), empty(std::move(reply)));
    } else if (path == "/v1/user-data" && post) {
        const json body = parseBody(request.body);
        // Leaving out "expected" and sending an empty object mean the same: the write has no
        // expected values to meet.
        const UserData expected = body.contains("expected") ? userDataField(body, "expected") : UserData{};
        service_.writeUserDataAsync(token, userDataField(body, "data"), expected, empty(std::move(reply)));
    } else if (path == "/v1/user-data" && get) {
        service_.readUserDataAsync(token, chain<std::string, UserData>(std::move(reply), [](UserData data) {
                                       return encode({{"data", std::move(data)}});
                                   }));
    } else if (path == "/v1/statistics" && post) {
        const json body = parseBody(request.body);
        service_.updateStatisticAsync(token, stringField(body, "name"), int32Field(body, "value"), empty(std::move(reply)));
    } else if (path == "/v1/leaderboard" && get) {
        const auto statistic = request.query.find("statistic");
        if (statistic == request.query.end()) refuse("the query parameter \"statistic\" is missing");
        // Arguments are evaluated in no fixed order, so queryInt() may throw after reply was moved
        // away. The copy kept in handle() still answers then.
        service_.leaderboardAsync(token, statistic->second, queryInt(request, "start", 0), queryInt(request, "max", 10),
                                  chain<std::string, GameService::Leaderboard>(std::move(reply), leaderboardBody));
    } else {
        // A known path with the wrong method ends here as well and gets the same 404 as a path
        // that does not exist.
        throw ServiceError(ErrorCode::UnknownOperation, "there is no " + request.method + " " + path);
    }
}

void ApiRouter::login(const ApiRequest& request, Completion<std::string> reply) {
    LoginRequest login;
    IdDigests digests;
    try {
        const json fields = parseBody(request.body);
        login = {stringField(fields, "customId"), optionalFlag(fields, "createAccount"), optionalFlag(fields, "profile")};
        InputRules::checkCustomId(login.customId);
        // The digests are made inside the try block, after the id has passed its check, and serve
        // both the account budget and the lookup.
        digests = service_.digestsOf(login.customId);
    } catch (const ServiceError&) {
        // A broken login counts against its address all the same, so a flood of them is slowed
        // down as well; the budget may be in the database, and answer later.
        return limits_.logins.allowAddressAsync(
            request.clientAddress,
            chain<std::string, bool>(std::move(reply), [refusal = std::current_exception()](bool allowed) -> std::string {
                // A spent address budget replaces the original refusal, so the sender no longer
                // learns what was wrong with the login.
                if (!allowed) throw tooManyFromAddress();
                // Both ways out of this lambda throw, so its return type is written out; it would
                // otherwise be deduced as void and not fit the chain.
                std::rethrow_exception(refusal);
            }));
    }
    // Both budgets answer together, while the player is looked up.
    const auto budgets = [this, address = request.clientAddress, account = digests.keyed](Completion<bool> allowed) {
        // The account is counted by its keyed digest, copied into the lambda because digests is
        // moved away below. Three results are folded into two here: a spent address throws its own
        // message, and of the rest only Allowed gives true. A false makes the service refuse with
        // the message about the account.
        limits_.logins.allowAsync(address, account, chain<bool, LoginBudget>(std::move(allowed), [](LoginBudget budget) {
                                      if (budget == LoginBudget::AddressSpent) throw tooManyFromAddress();
                                      return budget == LoginBudget::Allowed;
                                  }));
    };
    service_.loginAsync(login, std::move(digests), budgets, chain<std::string, LoginReply>(std::move(reply), loginBody));
}

}  // namespace server
