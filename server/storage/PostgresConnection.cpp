#include "server/storage/PostgresConnection.hpp"

#include <libpq-fe.h>

#include <cstring>

#include "server/storage/StorageError.hpp"

namespace server {
namespace {

bool succeeded(const PGresult* result) {
    const auto status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

void PostgresConnection::Finish::operator()(pg_conn* connection) const { PQfinish(connection); }

void PostgresConnection::Result::Clear::operator()(pg_result* result) const { PQclear(result); }

PostgresConnection::PostgresConnection(const std::string& uri, std::span<const PostgresStatement> statements)
    : connection_(PQconnectdb(uri.c_str())) {
    // The address may carry a password, so it never goes into a message.
    if (!connection_) throw StorageError("PostgreSQL: out of memory opening a connection");
    if (PQstatus(connection_.get()) != CONNECTION_OK)
        throw StorageError(std::string("PostgreSQL: cannot connect: ") + PQerrorMessage(connection_.get()));
    if (PQsetClientEncoding(connection_.get(), "UTF8") != 0) fail("cannot choose UTF-8", nullptr);
    for (const auto& statement : statements) {
        pg_result* result = PQprepare(connection_.get(), statement.name, statement.sql, 0, nullptr);
        if (!succeeded(result)) fail(std::string("cannot prepare ") + statement.name, result);
        PQclear(result);
    }
}

PostgresConnection::~PostgresConnection() = default;

void PostgresConnection::execute(const char* sql) {
    pg_result* result = PQexec(connection_.get(), sql);
    if (!succeeded(result)) fail("a statement failed", result);
    PQclear(result);
}

PostgresConnection::Result PostgresConnection::run(const char* statement, const std::vector<std::string>& parameters) {
    auto result = runUnless(nullptr, statement, parameters);
    return std::move(*result);
}

std::optional<PostgresConnection::Result> PostgresConnection::runUnless(const char* sqlState, const char* statement,
                                                                        const std::vector<std::string>& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const auto& p : parameters) values.push_back(p.c_str());
    pg_result* result = PQexecPrepared(connection_.get(), statement, static_cast<int>(values.size()), values.data(),
                                       nullptr, nullptr, 0);
    if (succeeded(result)) return Result(result);
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (sqlState && state && std::strcmp(state, sqlState) == 0) {
        PQclear(result);
        return std::nullopt;
    }
    fail(std::string("statement ") + statement + " failed", result);
}

bool PostgresConnection::usable() const {
    return PQstatus(connection_.get()) == CONNECTION_OK && PQtransactionStatus(connection_.get()) == PQTRANS_IDLE;
}

void PostgresConnection::fail(const std::string& what, pg_result* result) const {
    std::string detail = result ? PQresultErrorMessage(result) : "";
    if (detail.empty()) detail = PQerrorMessage(connection_.get());
    PQclear(result);
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
    throw StorageError("PostgreSQL: " + what + ": " + detail);
}

PostgresConnection::Result::Result(pg_result* result) : result_(result) {}

int PostgresConnection::Result::rows() const { return PQntuples(result_.get()); }

std::string PostgresConnection::Result::text(int row, int column) const {
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

std::int64_t PostgresConnection::Result::integer(int row, int column) const {
    return std::stoll(PQgetvalue(result_.get(), row, column));
}

bool PostgresConnection::Result::isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }

}  // namespace server
