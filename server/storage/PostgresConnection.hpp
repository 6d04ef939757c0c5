#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace server {

// A statement the connection prepares once when it opens; its parameters are $1, $2, …
struct PostgresStatement {
    const char* name;
    const char* sql;
};

// One libpq connection with the storage's statements prepared. Values always travel as
// parameters, never inside the SQL text. Failures throw StorageError.
class PostgresConnection {
public:
    class Result {
    public:
        Result() = default;  // no rows
        explicit Result(pg_result* result);
        int rows() const;
        std::string text(int row, int column) const;
        std::int64_t integer(int row, int column) const;
        bool isNull(int row, int column) const;

    private:
        friend class PostgresConnection;
        struct Clear {
            void operator()(pg_result* result) const;
        };
        std::unique_ptr<pg_result, Clear> result_;
    };

    // A prepared statement with its parameters, for runTogether().
    struct Call {
        const char* statement;
        std::vector<std::string> parameters;
        // For runTogether(): the row a write locks first (a rate budget's first bucket), the
        // rows it locks after that being named in its parameters in order; empty for a read.
        std::string firstLock = {};
    };
    // What one call of runTogether() came to: its result, or its failure.
    struct Outcome {
        Result result;
        std::exception_ptr failure;
    };

    PostgresConnection(const std::string& uri, std::span<const PostgresStatement> statements);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // A plain SQL script without parameters (schema, BEGIN, SAVEPOINT, COMMIT).
    void execute(const char* sql);
    // One plain command (BEGIN, SAVEPOINT, RELEASE) sent with the next statement, in the same
    // round trip; a failure of it is reported by that statement. sql must outlive the call.
    void executeSoon(const char* sql);
    // The calls, sent like executeSoon() with the next statement; read gets their results once
    // that round trip has answered and everything sent before that statement succeeded. For
    // writes that need no answer before they go on: a batch of them shares one round trip.
    // read must not throw; when one of the calls fails, read is not called and the next
    // statement throws.
    void runSoon(std::vector<Call> calls, std::function<void(std::vector<Result>)> read);
    Result run(const char* statement, const std::vector<std::string>& parameters);
    // The calls in order, sent in one round trip (with any command waiting for a ride): for
    // statements whose parameters do not hang on each other's results. Each still sees what the
    // ones before it did. Their results; the first failure is thrown, the calls after it did not
    // run, and outside a transaction the ones before it are undone as well.
    std::vector<Result> runAll(std::span<const Call> calls);
    // run(), but nothing instead of an error when the server answers with this SQLSTATE.
    std::optional<Result> runUnless(const char* sqlState, const char* statement,
                                    const std::vector<std::string>& parameters);
    // Every call in one pipeline, so that they share a round trip; each has its own outcome, and
    // a failed call fails no other (the ones after it are sent again). For reads, and writes whose
    // loss costs nothing (a rate budget's token), which name the row they lock first: the calls
    // share implicit transactions, a failure undoing what the calls before it in its transaction
    // wrote. A transaction ends with a write unless the next call is a write that locks the same
    // row first. The caller orders writes of one first row by their parameters (the rows they
    // lock after it), so that transactions on other connections never wait for each other in a
    // circle: each takes one row first and the others in that order. Does not throw; a lost
    // connection fails the calls not yet answered.
    std::vector<Outcome> runTogether(std::span<const Call> calls);
    // Still connected, for a connection with nothing out: takes in what arrived meanwhile, so that
    // one the database server ended while it sat idle (a restart, a failover) is seen as lost
    // before anyone sends on it.
    bool connected();
    // connected(), and outside any transaction, so the next borrower starts clean.
    bool usable();

    // Calls streamed for a caller with an event loop of its own: the connection stays in
    // pipeline mode and never blocks; each group of calls is sent with a sync of its own, so that
    // it is a transaction of its own, committed at the sync, and a failed one fails no other.
    // Nothing else may use the connection afterwards.
    enum class Flush { Done, More, Lost };
    // What a streamed group came to: a result per call, or the failure of the group.
    struct Streamed {
        std::vector<Result> results;
        std::exception_ptr failure;
    };
    int socket() const;
    bool startStreaming();
    // Queues the group to be sent; false when the connection is lost.
    bool stream(std::span<const Call> calls);
    // Writes what is queued as far as the socket takes it.
    Flush flushStreamed();
    // Takes what arrived and gives the outcomes of the groups answered since (committed, when
    // they wrote), in the order they were streamed, up to the `out` groups still unanswered;
    // false when the connection is lost.
    bool receiveStreamed(std::size_t out, std::vector<Streamed>& answered);

private:
    struct Finish {
        void operator()(pg_conn* connection) const;
    };
    [[noreturn]] void fail(const std::string& what, pg_result* result) const;
    // The error fail() throws; clears result.
    std::exception_ptr failure(const std::string& what, pg_result* result) const;
    // One pipeline of the calls at `indexes`: those left behind a failed call, to send again.
    std::vector<std::size_t> runPipeline(std::span<const Call> calls, const std::vector<std::size_t>& indexes,
                                         std::vector<Outcome>& outcomes);
    // What waits for the next statement: a plain command, or calls and who reads their results.
    struct Soon {
        const char* command;
        std::vector<Call> calls;
        std::function<void(std::vector<Result>)> read;
    };
    // Enters pipeline mode and sends what waited, what send() sends and one sync; the failure
    // when that could not be done.
    template <class Send>
    std::exception_ptr sendPipeline(const std::vector<Soon>& waiting, Send send, const char* what);
    // Sends what waits for a ride and then the `calls` statements that send() sends, in one
    // pipeline; once everything that waited succeeded (and its readers have their results), the
    // statements' results (a failed one, and aborted ones after it, among them).
    template <class Send>
    std::vector<pg_result*> withWaitingCommands(std::size_t calls, Send send, const char* what);

    std::unique_ptr<pg_conn, Finish> connection_;
    std::vector<Soon> waiting_;
    // Streaming: the outcome of the group being answered.
    Streamed streamed_;
};

}  // namespace server
