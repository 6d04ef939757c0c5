/*
 * Turns a backend call into one blocking HTTP request and its JSON answer into typed values. The
 * public methods build a path under /v1 with a body or a query and go through post or get, which
 * open a client with connect and pass the result to readAnswer. The member helpers then check and
 * copy out single fields. Trouble with the address, the connection, the text sent or the answer is
 * thrown as BackendError. The object holds only the two halves of its address, set once by the
 * constructor.
 */
#include "platform/services/backend/HttpTransport.hpp"

#include <httplib.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/json/BoundedJson.hpp"

namespace services {
namespace {

using nlohmann::json;

constexpr time_t kConnectSeconds = 5;
// Set for reading and for writing separately and on top of the connect limit, so a slow call can
// last longer than this in total.
constexpr time_t kAnswerSeconds = 15;

// `what` finishes a sentence that starts with "the server's answer", so callers pass a phrase
// beginning with a verb, such as "is not a JSON object".
[[noreturn]] void badResponse(const std::string& what) {
    throw BackendError(BackendErrorCode::BadResponse, "the server's answer " + what);
}

// login passes an empty token because it has no session yet; its request then goes out without the
// header.
httplib::Headers authorization(const std::string& token) {
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}

// The body of a 200 answer, or the error it reports.
json readAnswer(const httplib::Result& result) {
    // A false result means that no HTTP response came back, so there is no status or body to look
    // at.
    if (!result) throw BackendError(BackendErrorCode::NetworkFailure, "no answer from the server: " + httplib::to_string(result.error()));
    json body;
    try {
        body = platform::BoundedJson::parse(result->body);
    } catch (const platform::BoundedJson::Error&) {
        // Left null: reported below as an answer that is not a JSON object.
    }
    // Only 200 is a success. Another status, even a 204, goes on to the error handling below.
    if (result->status == 200) {
        if (!body.is_object()) badResponse("is not a JSON object");
        return body;
    }
    // The shape {"error": {"code": "...", "message": "..."}} is tested down to the type of both
    // strings before they are read, because reading another type would throw the JSON library's
    // exception instead of a BackendError.
    const auto error = body.is_object() ? body.find("error") : body.end();
    if (body.is_object() && error != body.end() && error->is_object() && error->contains("code") &&
        error->contains("message") && (*error)["code"].is_string() && (*error)["message"].is_string())
        throw BackendError(BackendError::codeFromName((*error)["code"].get<std::string>()),
                           (*error)["message"].get<std::string>());
    // A gateway's 502 with an HTML page ends here: the page does not parse, body stays null and
    // the report names status 502.
    badResponse("has status " + std::to_string(result->status) + " without an error report");
}

// Returns a reference into `object`, so callers keep the whole answer in a local variable for as
// long as they use the member.
const json& member(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) badResponse(std::string("lacks \"") + name + "\"");
    return *it;
}

std::string stringMember(const json& object, const char* name) {
    const json& value = member(object, name);
    if (!value.is_string()) badResponse(std::string("has a \"") + name + "\" that is not a string");
    return value.get<std::string>();
}

// `high` must not be negative, since it is also compared as unsigned. That comparison comes before
// the signed ones because a large unsigned value would wrap: 18446744073709551615 reads as -1 in
// int64 and would pass for a statistic's value.
std::int64_t integerMember(const json& object, const char* name, std::int64_t low, std::int64_t high) {
    const json& value = member(object, name);
    if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(high)) ||
        value.get<std::int64_t>() < low || value.get<std::int64_t>() > high)
        badResponse(std::string("has a \"") + name + "\" that is not a whole number in range");
    return value.get<std::int64_t>();
}

}  // namespace

HttpTransport::HttpTransport(std::string baseUrl) {
    const auto scheme = baseUrl.find("://");
    // The search starts behind "://" so that its slashes are not taken for the path. Without a
    // scheme the whole text becomes the origin.
    const auto pathStart = scheme == std::string::npos ? std::string::npos : baseUrl.find('/', scheme + 3);
    origin_ = baseUrl.substr(0, pathStart);
    if (pathStart != std::string::npos) prefix_ = baseUrl.substr(pathStart);
    while (!prefix_.empty() && prefix_.back() == '/') prefix_.pop_back();
}

std::unique_ptr<httplib::Client> HttpTransport::connect() const {
    auto client = std::make_unique<httplib::Client>(origin_);
    // Tested per call and not in the constructor, so a bad address surfaces as a failed call.
    if (!client->is_valid()) throw BackendError(BackendErrorCode::NetworkFailure, "the backend address is not usable");
    client->set_connection_timeout(kConnectSeconds);
    client->set_read_timeout(kAnswerSeconds);
    client->set_write_timeout(kAnswerSeconds);
    // A request's headers and body are separate writes; they must not wait for an ACK.
    client->set_tcp_nodelay(true);
    return client;
}

json HttpTransport::post(const std::string& path, const std::string& token, const json& body) {
    auto client = connect();
    std::string text;
    try {
        // dump throws on strings that are not valid UTF-8. Nothing has been sent at that point, so
        // the request itself is reported as invalid.
        text = body.dump();
    } catch (const json::exception&) {
        throw BackendError(BackendErrorCode::InvalidRequest, "the request holds text that is not valid UTF-8");
    }
    return readAnswer(client->Post(prefix_ + path, authorization(token), text, "application/json"));
}

// The query is passed as parameters for the library to encode, so a statistic's name may hold
// characters that are special in a URL.
json HttpTransport::get(const std::string& path, const std::string& token,
                        const std::multimap<std::string, std::string>& query) {
    auto client = connect();
    httplib::Params params(query.begin(), query.end());
    return readAnswer(client->Get(prefix_ + path, params, authorization(token)));
}

TransportLogin HttpTransport::login(const LoginRequest& request) {
    const json answer = post("/v1/login", "",
                             {{"customId", request.customId},
                              {"createAccount", request.createAccount},
                              {"profile", request.wantProfile}});
    TransportLogin login;
    login.sessionToken = stringMember(answer, "sessionToken");
    const json& created = member(answer, "newlyCreated");
    if (!created.is_boolean()) badResponse("has a \"newlyCreated\" that is not true or false");
    login.result.newlyCreated = created.get<bool>();
    // The name is required only if the profile was asked for; otherwise its absence is no error.
    if (request.wantProfile) login.result.displayName = stringMember(answer, "displayName");
    return login;
}

// The answer's content is not used, but post still throws unless it is a 200 with a JSON object,
// so a normal return means the server accepted the change.
void HttpTransport::updateDisplayName(const std::string& token, const std::string& name) {
    post("/v1/display-name", token, {{"displayName", name}});
}

void HttpTransport::writeUserData(const std::string& token, const UserData& entries, const UserData& expected) {
    json body = {{"data", entries}};
    // Left out when there is nothing to compare, which makes the request a plain write.
    if (!expected.empty()) body["expected"] = expected;
    post("/v1/user-data", token, body);
}

UserData HttpTransport::readUserData(const std::string& token) {
    const json answer = get("/v1/user-data", token, {});
    const json& data = member(answer, "data");
    if (!data.is_object()) badResponse("has a \"data\" that is not an object");
    UserData out;
    for (const auto& [key, value] : data.items()) {
        if (!value.is_string()) badResponse("has a user-data value that is not a string");
        out.emplace(key, value.get<std::string>());
    }
    return out;
}

void HttpTransport::updateStatistic(const std::string& token, const std::string& name, std::int32_t value) {
    post("/v1/statistics", token, {{"name", name}, {"value", value}});
}

std::vector<LeaderboardEntry> HttpTransport::readLeaderboard(const std::string& token, const std::string& statistic,
                                                             int start, int maxEntries) {
    const json answer = get("/v1/leaderboard", token,
                            {{"statistic", statistic}, {"start", std::to_string(start)}, {"max", std::to_string(maxEntries)}});
    const json& entries = member(answer, "entries");
    if (!entries.is_array()) badResponse("has \"entries\" that are not a list");
    std::vector<LeaderboardEntry> out;
    for (const json& entry : entries) {
        if (!entry.is_object()) badResponse("has a leaderboard entry that is not an object");
        // The casts lose nothing, because integerMember has already held both numbers to the range
        // of their target types. One bad entry fails the whole call, so no partial list is
        // returned.
        out.push_back({static_cast<int>(integerMember(entry, "position", 0, std::numeric_limits<int>::max())),
                       stringMember(entry, "displayName"),
                       static_cast<std::int32_t>(integerMember(entry, "value", std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()))});
    }
    return out;
}

}  // namespace services
