/*
 * Sends a single HTTP request and returns its status with the body parsed as JSON. rawLogin goes
 * through rawRequest, and the token it returns is what later calls pass as "Bearer " plus token.
 */
#pragma once
#include <httplib.h>

#include <string>

#include <nlohmann/json.hpp>

namespace backend_test {

// Plain requests to a server, for what a well-behaved client never sends.
struct RawReply {
    int status = 0;
    nlohmann::json body;
};

inline RawReply rawRequest(const std::string& url, const std::string& method, const std::string& path,
                           const std::string& authorization, const std::string& body) {
    httplib::Client client(url);
    httplib::Headers headers;
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    httplib::Result result = method == "GET" ? client.Get(path, headers)
                                             : client.Post(path, headers, body, "application/json");
    // No answer at all gives status 0 and a null body, which no real HTTP status can be mistaken
    // for.
    if (!result) return {};
    // With exceptions turned off, a body that is not JSON becomes a discarded value and the status
    // still gets through.
    return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

// A session token from a plain login.
inline std::string rawLogin(const std::string& url, const std::string& id, bool create) {
    const auto reply = rawRequest(url, "POST", "/v1/login", "",
                                  nlohmann::json{{"customId", id}, {"createAccount", create}}.dump());
    return reply.status == 200 ? reply.body.value("sessionToken", "") : "";
}

}  // namespace backend_test
