#include "server/storage/PostgresConnection.hpp"

#include <libpq-fe.h>

#include <cstring>
#include <utility>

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
    pg_result* result = waiting_.empty() ? PQexec(connection_.get(), sql)
                                         : withWaitingCommands(
                                               [&](pg_conn* c) {
                                                   return PQsendQueryParams(c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
                                               },
                                               "a statement");
    if (!succeeded(result)) fail("a statement failed", result);
    PQclear(result);
}

void PostgresConnection::executeSoon(const char* sql) { waiting_.push_back(sql); }

template <class Send>
pg_result* PostgresConnection::withWaitingCommands(Send send, const char* what) {
    pg_conn* c = connection_.get();
    const std::vector<const char*> commands = std::exchange(waiting_, {});
    if (PQenterPipelineMode(c) != 1) fail("cannot send several statements at once", nullptr);
    bool sent = true;
    for (const char* command : commands)
        sent = sent && PQsendQueryParams(c, command, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    sent = sent && send(c) == 1 && PQpipelineSync(c) == 1;
    if (!sent) fail(std::string("cannot send ") + what, nullptr);  // the connection is lost: it is not used again
    // A result per query sent, each followed by a null, then the sync; a lost connection ends
    // it early.
    std::vector<pg_result*> results;
    for (std::size_t nulls = 0; nulls <= commands.size() + 1;) {
        pg_result* result = PQgetResult(c);
        if (!result) {
            ++nulls;
            continue;
        }
        if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        results.push_back(result);
    }
    pg_result* failure = nullptr;
    pg_result* last = results.size() == commands.size() + 1 ? results.back() : nullptr;
    for (pg_result* result : results) {
        if (result == last) continue;
        if (!failure && !succeeded(result)) failure = result;
        else PQclear(result);
    }
    const bool left = PQexitPipelineMode(c) == 1;
    if (failure || !last || !left) {
        PQclear(last);
        fail(failure ? "a command sent before a statement failed" : "the answers to a pipeline were lost", failure);
    }
    return last;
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
    const auto count = static_cast<int>(values.size());
    pg_result* result = waiting_.empty()
                            ? PQexecPrepared(connection_.get(), statement, count, values.data(), nullptr, nullptr, 0)
                            : withWaitingCommands(
                                  [&](pg_conn* c) {
                                      return PQsendQueryPrepared(c, statement, count, values.data(), nullptr, nullptr, 0);
                                  },
                                  statement);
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
