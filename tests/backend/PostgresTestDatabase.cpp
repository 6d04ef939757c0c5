/*
 * Gives each test a database of its own on a running PostgreSQL cluster, and drops it when the
 * object goes. The cluster's address is read from a state file, and all administrative SQL goes
 * through one helper that connects to the "postgres" database, because a database cannot be
 * dropped over a connection to itself.
 */
#include "backend/PostgresTestDatabase.hpp"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "server/api/SecureRandom.hpp"

namespace backend_test {

PostgresTestDatabase::PostgresTestDatabase() {
    std::ifstream file(POKOTAMA_PG_STATE "/url");
    std::getline(file, clusterUrl_);
    if (clusterUrl_.empty())
        throw std::runtime_error("no PostgreSQL test cluster: run it through ctest, or start one with "
                                 "scripts/pg-test-server.sh start " POKOTAMA_PG_STATE);
    // Process id and counter keep names apart between and within test processes.
    static std::atomic<int> counter = 0;
    // Only letters, digits and '_' so that the name is safe to write into the SQL below.
    name_ = "pokotama_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
            server::SecureRandom::hex(4);
    runOnCluster("CREATE DATABASE " + name_);
    url_ = clusterUrl_ + "/" + name_;
}

PostgresTestDatabase::~PostgresTestDatabase() {
    try {
        // FORCE ends connections still open, which would otherwise block the drop.
        runOnCluster("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The cluster goes away with the fixture anyway.
    }
}

// Waits up to 5000 ms for each backend to exit.
void PostgresTestDatabase::endConnections() const {
    runOnCluster("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = '" + name_ + "'");
}

void PostgresTestDatabase::runOnCluster(const std::string& sql) const {
    PGconn* connection = PQconnectdb((clusterUrl_ + "/postgres").c_str());
    std::string error;
    if (PQstatus(connection) != CONNECTION_OK) {
        error = PQerrorMessage(connection);
    } else {
        PGresult* result = PQexec(connection, sql.c_str());
        const auto status = PQresultStatus(result);
        // CREATE and DROP report a finished command, SELECT returns rows. The message is copied
        // before its result is cleared.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) error = PQresultErrorMessage(result);
        PQclear(result);
    }
    PQfinish(connection);
    if (!error.empty()) throw std::runtime_error("PostgreSQL test cluster: " + error);
}

}  // namespace backend_test
