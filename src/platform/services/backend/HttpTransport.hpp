#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/backend/BackendTransport.hpp"

namespace httplib {
class Client;
}

namespace services {

// pokotama-server's HTTP + JSON protocol (see server/api/ApiRouter.hpp). Each call opens its
// own connection, so calls from several threads never share one. Answers are checked field by
// field: anything that is not the protocol becomes bad_response, an unreachable server
// network_failure.
class HttpTransport : public BackendTransport {
public:
    // scheme://host[:port][/prefix]; an address that cannot be used fails every call.
    explicit HttpTransport(std::string baseUrl);

    TransportLogin login(const LoginRequest& request) override;
    void updateDisplayName(const std::string& token, const std::string& name) override;
    void writeUserData(const std::string& token, const UserData& entries, const UserData& expected) override;
    UserData readUserData(const std::string& token) override;
    void updateStatistic(const std::string& token, const std::string& name, std::int32_t value) override;
    std::vector<LeaderboardEntry> readLeaderboard(const std::string& token, const std::string& statistic, int start,
                                                  int maxEntries) override;

private:
    std::unique_ptr<httplib::Client> connect() const;
    nlohmann::json post(const std::string& path, const std::string& token, const nlohmann::json& body);
    nlohmann::json get(const std::string& path, const std::string& token,
                       const std::multimap<std::string, std::string>& query);

    std::string origin_;  // scheme://host[:port]
    std::string prefix_;  // "" or "/something"
};

}  // namespace services
