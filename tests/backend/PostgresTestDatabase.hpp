#pragma once
#include <string>

namespace backend_test {

// An empty database of its own in the test cluster that ctest started (scripts/pg-test-server.sh),
// dropped afterwards, so that tests running side by side never see each other's players.
class PostgresTestDatabase {
public:
    // Throws std::runtime_error saying how to start the cluster when it is not running.
    PostgresTestDatabase();
    ~PostgresTestDatabase();
    PostgresTestDatabase(const PostgresTestDatabase&) = delete;
    PostgresTestDatabase& operator=(const PostgresTestDatabase&) = delete;

    const std::string& url() const { return url_; }
    // Ends every connection to the database, as a restarted database server would, and returns
    // once their backends are gone.
    void endConnections() const;

private:
    void runOnCluster(const std::string& sql) const;

    std::string clusterUrl_;
    std::string name_;
    std::string url_;
};

}  // namespace backend_test
