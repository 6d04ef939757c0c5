/*
 * Sends plain commands and prepared statements to PostgreSQL through libpq and turns the answers
 * into owned results or a StorageError. What executeSoon() and runSoon() queue stays in waiting_
 * until execute(), run(), runAll() or runUnless() next sends something; withWaitingCommands() then
 * puts it all in one pipeline and deals out the answers in sending order. runTogether() repeats
 * runPipeline() for calls left behind by another's failure. Streaming is a mode of its own:
 * startStreaming() comes first, and streamed_ keeps a half-answered group between calls of
 * receiveStreamed(). A raw result passed to fail() or failure() is given up to it.
 */
#include "server/storage/PostgresConnection.hpp"

#include <libpq-fe.h>
#include <poll.h>

#include <cstring>
#include <numeric>
#include <utility>

#include "server/storage/StorageError.hpp"

namespace server {
namespace {

// A null result counts as a failure too, since libpq reports PGRES_FATAL_ERROR as its status. So
// do the aborted and sync answers of a pipeline, which callers that expect them test for
// separately.
bool succeeded(const PGresult* result) {
    const auto status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The pointers lead into the call's own strings, so the call must stay alive and unchanged while
// they are used. None of them is null: an empty parameter arrives as an empty string, not as SQL
// NULL.
std::vector<const char*> valuesOf(const PostgresConnection::Call& call) {
    std::vector<const char*> values;
    values.reserve(call.parameters.size());
    for (const auto& p : call.parameters) values.push_back(p.c_str());
    return values;
}

int sendPrepared(pg_conn* c, const PostgresConnection::Call& call) {
    const auto values = valuesOf(call);
    // No lengths and no formats means that parameters go as zero-terminated text; the last 0 asks
    // for text results, which is what Result::integer() parses.
    return PQsendQueryPrepared(c, call.statement, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
}

PGresult* execPrepared(pg_conn* c, const PostgresConnection::Call& call) {
    const auto values = valuesOf(call);
    return PQexecPrepared(c, call.statement, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
}

}  // namespace

// This also runs when the constructor throws after connecting, because connection_ is complete by
// then.
void PostgresConnection::Finish::operator()(pg_conn* connection) const { PQfinish(connection); }

void PostgresConnection::Result::Clear::operator()(pg_result* result) const { PQclear(result); }

PostgresConnection::PostgresConnection(const std::string& uri, std::span<const PostgresStatement> statements)
    : connection_(PQconnectdb(uri.c_str())) {
    // The address may carry a password, so it never goes into a message.
    if (!connection_) throw StorageError("PostgreSQL: out of memory opening a connection");
    // libpq hands back a connection object even when connecting failed; it holds the error message
    // and still has to be finished.
    if (PQstatus(connection_.get()) != CONNECTION_OK)
        throw StorageError(std::string("PostgreSQL: cannot connect: ") + PQerrorMessage(connection_.get()));
    if (PQsetClientEncoding(connection_.get(), "UTF8") != 0) fail("cannot choose UTF-8", nullptr);
    for (const auto& statement : statements) {
        // With no parameter types given, the server infers them from the SQL.
        pg_result* result = PQprepare(connection_.get(), statement.name, statement.sql, 0, nullptr);
        if (!succeeded(result)) fail(std::string("cannot prepare ") + statement.name, result);
        PQclear(result);
    }
}

PostgresConnection::~PostgresConnection() = default;

void PostgresConnection::execute(const char* sql) {
    // PQexec takes a script of several commands. With something waiting, the command goes through
    // the extended protocol instead, which accepts a single command per query.
    pg_result* result =
        waiting_.empty()
            ? PQexec(connection_.get(), sql)
            : withWaitingCommands(
                  1, [&](pg_conn* c) { return PQsendQueryParams(c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1; },
                  "a statement")
                  .front();
    if (!succeeded(result)) fail("a statement failed", result);
    PQclear(result);
}

void PostgresConnection::executeSoon(const char* sql) { waiting_.push_back({sql, {}, {}}); }

void PostgresConnection::runSoon(std::vector<Call> calls, std::function<void(std::vector<Result>)> read) {
    // The null command marks this entry as calls; sending, counting and dealing out the answers
    // all branch on it.
    waiting_.push_back({nullptr, std::move(calls), std::move(read)});
}

template <class Send>
std::exception_ptr PostgresConnection::sendPipeline(const std::vector<Soon>& waiting, Send send, const char* what) {
    pg_conn* c = connection_.get();
    if (PQenterPipelineMode(c) != 1) return failure("cannot send several statements at once", nullptr);
    bool sent = true;
    for (const Soon& soon : waiting) {
        // Once a send has failed, the && skips all later ones, so a gap can't appear in the order
        // the answers are matched by.
        if (soon.command)
            sent = sent && PQsendQueryParams(c, soon.command, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        for (const Call& call : soon.calls) sent = sent && sendPrepared(c, call) == 1;
    }
    sent = sent && send(c) && PQpipelineSync(c) == 1;
    // The connection is lost: it is not used again.
    return sent ? nullptr : failure(std::string("cannot send ").append(what), nullptr);
}

template <class Send>
std::vector<pg_result*> PostgresConnection::withWaitingCommands(std::size_t calls, Send send, const char* what) {
    pg_conn* c = connection_.get();
    // The queue is emptied before anything is sent: a failure does not send the same commands
    // again with the next statement, and a reader may queue new ones while this list is walked.
    std::vector<Soon> waiting = std::exchange(waiting_, {});
    if (const auto error = sendPipeline(waiting, send, what)) std::rethrow_exception(error);
    std::size_t early = 0;
    // A waiting BEGIN and a runSoon() of three calls make 4 early queries; with one statement of
    // the caller's, 5 results are due.
    for (const Soon& soon : waiting) early += soon.command ? 1 : soon.calls.size();
    // A result per query sent, each followed by a null, then the sync; a lost connection ends
    // it early.
    const std::size_t queries = early + calls;
    std::vector<pg_result*> results;
    // Two queries answer result, null, result, null, sync: after 2 nulls the loop must still run
    // once to take the sync. On a lost connection only nulls come, and the third ends it.
    for (std::size_t nulls = 0; nulls <= queries;) {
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
    const bool complete = results.size() == queries;
    // What waited is looked at here; the statements' results go back to the caller.
    pg_result* failure = nullptr;
    // Only the first failure is kept, as the ones after it are merely aborted by it.
    for (std::size_t i = 0; i < early && i < results.size(); ++i)
        if (!failure && !succeeded(results[i])) failure = results[i];
    const bool left = PQexitPipelineMode(c) == 1;
    if (failure || !complete || !left) {
        // The failed result is spared here because fail() reads its message and then clears it.
        for (pg_result* result : results)
            if (result != failure) PQclear(result);
        fail(failure ? "a command sent before a statement failed" : "the answers to a pipeline were lost", failure);
    }
    auto next = results.begin();
    // Answers lie in sending order, so one iterator walks them. Readers are called before the
    // caller looks at its own statements, and so even when one of those failed.
    for (Soon& soon : waiting) {
        if (soon.command) {
            PQclear(*next++);
            continue;
        }
        std::vector<Result> answers;
        answers.reserve(soon.calls.size());
        for (std::size_t i = 0; i < soon.calls.size(); ++i) answers.emplace_back(*next++);
        if (soon.read) soon.read(std::move(answers));
    }
    // What remains belongs to the caller, which must clear each pointer or wrap it in a Result.
    return {next, results.end()};
}

PostgresConnection::Result PostgresConnection::run(const char* statement, const std::vector<std::string>& parameters) {
    auto result = runUnless(nullptr, statement, parameters);
    // Without an SQLSTATE to excuse, runUnless() either returns a result or throws, so the
    // optional is filled here.
    return std::move(*result);
}

std::vector<PostgresConnection::Result> PostgresConnection::runAll(std::span<const Call> calls) {
    const auto sent = withWaitingCommands(
        calls.size(),
        [&](pg_conn* c) {
            for (const Call& call : calls)
                if (sendPrepared(c, call) != 1) return false;
            return true;
        },
        "statements");
    std::vector<Result> results;
    results.reserve(sent.size());
    for (pg_result* result : sent) results.emplace_back(result);
    for (std::size_t i = 0; i < results.size(); ++i)
        if (!succeeded(results[i].result_.get()))
            fail(std::string("statement ") + calls[i].statement + " failed", results[i].result_.release());
    return results;
}

std::optional<PostgresConnection::Result> PostgresConnection::runUnless(const char* sqlState, const char* statement,
                                                                        const std::vector<std::string>& parameters) {
    const Call call{statement, parameters};
    // A waiting command that fails throws from withWaitingCommands(), even if its SQLSTATE is the
    // one the caller excuses.
    pg_result* result =
        waiting_.empty()
            ? execPrepared(connection_.get(), call)
            : withWaitingCommands(1, [&](pg_conn* c) { return sendPrepared(c, call) == 1; }, statement).front();
    if (succeeded(result)) return Result(result);
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (sqlState && state && std::strcmp(state, sqlState) == 0) {
        PQclear(result);
        return std::nullopt;
    }
    fail(std::string("statement ") + statement + " failed", result);
}

std::vector<PostgresConnection::Outcome> PostgresConnection::runTogether(std::span<const Call> calls) {
    std::vector<Outcome> outcomes(calls.size());
    std::vector<std::size_t> pending(calls.size());
    // Starts with every index, 0 to n-1. If call 1 of three reads fails, call 2 is aborted with it
    // and the next round holds just {2}.
    std::iota(pending.begin(), pending.end(), std::size_t{0});
    // The first call of a pipeline is never left behind, so every round answers at least one.
    while (!pending.empty()) pending = runPipeline(calls, pending, outcomes);
    return outcomes;
}

std::vector<std::size_t> PostgresConnection::runPipeline(std::span<const Call> calls,
                                                         const std::vector<std::size_t>& indexes,
                                                         std::vector<Outcome>& outcomes) {
    pg_conn* c = connection_.get();
    const auto failRest = [&](std::size_t from, const std::exception_ptr& error) {
        for (std::size_t k = from; k < indexes.size(); ++k) outcomes[indexes[k]].failure = error;
        // The empty list tells runTogether() that there is nothing to send again.
        return std::vector<std::size_t>{};
    };
    std::vector<std::size_t> again;
    // Answered up to `from`, but the connection is out of step: the calls left behind fail with it.
    const auto outOfStep = [&](std::size_t from) {
        const auto lost = failure("a pipeline did not end", nullptr);
        for (const std::size_t i : again) outcomes[i].failure = lost;
        return failRest(from, lost);
    };
    // A transaction holds the locks of writes that lock one row first, and then others in one
    // order; a failed call leaves the ones after it in its transaction unanswered ("aborted").
    const auto endsTransaction = [&](std::size_t k) {
        // Sending and reading both ask this, and must agree on where the syncs are. First locks
        // "", "", "a", "a", "b" give two transactions: the first four calls, since a read joins
        // what follows it, and then the last.
        if (k + 1 == indexes.size()) return true;
        const std::string& locked = calls[indexes[k]].firstLock;
        return !locked.empty() && calls[indexes[k + 1]].firstLock != locked;
    };
    const auto sendCalls = [&](pg_conn* connection) {
        for (std::size_t k = 0; k < indexes.size(); ++k) {
            if (sendPrepared(connection, calls[indexes[k]]) != 1) return false;
            // The last one's sync follows.
            if (endsTransaction(k) && k + 1 < indexes.size() && PQpipelineSync(connection) != 1) return false;
        }
        return true;
    };
    // Passing an empty list leaves waiting_ as it is: queued commands do not ride with these
    // calls.
    if (const auto error = sendPipeline({}, sendCalls, "statements")) return failRest(0, error);
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        pg_result* result = PQgetResult(c);
        if (!result) return failRest(k, failure("the answers to a pipeline were lost", nullptr));
        Outcome& outcome = outcomes[indexes[k]];
        const auto status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_ABORTED) {
            PQclear(result);
            again.push_back(indexes[k]);
        } else if (succeeded(result)) {
            outcome.result = Result(result);
        } else {
            outcome.failure = failure(std::string("statement ") + calls[indexes[k]].statement + " failed", result);
        }
        // Each answer ends with a null, and a transaction's last one with its sync.
        while ((result = PQgetResult(c)) != nullptr) PQclear(result);
        if (!endsTransaction(k)) continue;
        // No null follows a sync, so the next PQgetResult() already belongs to the next
        // transaction.
        pg_result* sync = PQgetResult(c);
        const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        PQclear(sync);
        // Call k has its outcome by now, so the failure starts at the one after it.
        if (!synced) return outOfStep(k + 1);
    }
    if (PQexitPipelineMode(c) != 1) return outOfStep(indexes.size());
    return again;
}

bool PostgresConnection::connected() {
    // With nothing out, nothing is due: when the socket says otherwise, what came (the server's
    // farewell, then the end of the stream) is taken in without waiting.
    pg_conn* c = connection_.get();
    pollfd socket{PQsocket(c), POLLIN, 0};
    // PQstatus() alone would still report a connection the server has closed as good, because
    // libpq notices the end only when it reads. A timeout of 0 keeps the poll from waiting.
    while (poll(&socket, 1, 0) == 1 && PQconsumeInput(c) == 1) {
    }
    return PQstatus(c) == CONNECTION_OK;
}

bool PostgresConnection::usable() {
    pg_conn* c = connection_.get();
    // connected() goes first, so that the other two look at a fresh state. A pipeline that could
    // not be left also makes the connection unusable.
    return connected() && PQtransactionStatus(c) == PQTRANS_IDLE && PQpipelineStatus(c) == PQ_PIPELINE_OFF;
}

int PostgresConnection::socket() const { return PQsocket(connection_.get()); }

bool PostgresConnection::startStreaming() {
    // Non-blocking comes first, so that what the socket does not take stays in libpq's buffer for
    // flushStreamed().
    return PQsetnonblocking(connection_.get(), 1) == 0 && PQenterPipelineMode(connection_.get()) == 1;
}

bool PostgresConnection::stream(std::span<const Call> calls) {
    for (const Call& call : calls)
        if (sendPrepared(connection_.get(), call) != 1) return false;
    // The sync closes the group; an empty group is just a sync, and is answered with no results.
    return PQpipelineSync(connection_.get()) == 1;
}

PostgresConnection::Flush PostgresConnection::flushStreamed() {
    switch (PQflush(connection_.get())) {
    case 0: return Flush::Done;
    case 1: return Flush::More;
    default: return Flush::Lost;
    }
}

bool PostgresConnection::receiveStreamed(std::size_t out, std::vector<Streamed>& answered) {
    pg_conn* c = connection_.get();
    if (PQconsumeInput(c) != 1) return false;
    // A group's answer: each call's result and a null, then the sync. After a failure the calls
    // left are aborted, and the commit at the sync is not made.
    for (std::size_t nulls = 0; answered.size() < out && nulls < 2 && !PQisBusy(c);) {
        pg_result* result = PQgetResult(c);
        if (!result) {
            ++nulls;
            continue;
        }
        nulls = 0;
        if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            // Taking the group leaves streamed_ empty for the next one. Results that came before a
            // failure are still in it, so failure has to be looked at first.
            answered.push_back(std::exchange(streamed_, {}));
        } else if (succeeded(result)) {
            streamed_.results.emplace_back(result);
        } else if (streamed_.failure) {
            PQclear(result);
        } else {
            // The first failure holds the cause; later aborted answers are dropped above.
            streamed_.failure = failure("a streamed call failed", result);
        }
    }
    return PQstatus(c) == CONNECTION_OK;
}

void PostgresConnection::fail(const std::string& what, pg_result* result) const {
    std::rethrow_exception(failure(what, result));
}

std::exception_ptr PostgresConnection::failure(const std::string& what, pg_result* result) const {
    // Without a result, or with one that has no message, the connection's own last error is used.
    std::string detail = result ? PQresultErrorMessage(result) : "";
    if (detail.empty()) detail = PQerrorMessage(connection_.get());
    // The message was copied first because it lives inside the result. Clearing null does nothing.
    PQclear(result);
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
    return std::make_exception_ptr(StorageError("PostgreSQL: " + what + ": " + detail));
}

PostgresConnection::Result::Result(pg_result* result) : result_(result) {}

// A default Result holds null, for which PQntuples() gives 0.
int PostgresConnection::Result::rows() const { return PQntuples(result_.get()); }

// A null column gives an empty string here, the same as an empty text; isNull() tells them apart.
std::string PostgresConnection::Result::text(int row, int column) const {
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

std::int64_t PostgresConnection::Result::integer(int row, int column) const {
    // For a null column std::stoll gets an empty string and throws std::invalid_argument, not
    // StorageError, so check isNull() first where a null can occur.
    return std::stoll(PQgetvalue(result_.get(), row, column));
}

bool PostgresConnection::Result::isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }

}  // namespace server
