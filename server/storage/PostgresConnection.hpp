#pragma once
#include <cstdint>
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
        explicit Result(pg_result* result);
        int rows() const;
        std::string text(int row, int column) const;
        std::int64_t integer(int row, int column) const;
        bool isNull(int row, int column) const;

    private:
        struct Clear {
            void operator()(pg_result* result) const;
        };
        std::unique_ptr<pg_result, Clear> result_;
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
    Result run(const char* statement, const std::vector<std::string>& parameters);
    // run(), but nothing instead of an error when the server answers with this SQLSTATE.
    std::optional<Result> runUnless(const char* sqlState, const char* statement,
                                    const std::vector<std::string>& parameters);
    // Connected and outside any transaction, so the next borrower starts clean.
    bool usable() const;

private:
    struct Finish {
        void operator()(pg_conn* connection) const;
    };
    [[noreturn]] void fail(const std::string& what, pg_result* result) const;
    // Sends the commands waiting for a ride and then `send`s statement in one pipeline; the
    // statement's result, once every command before it succeeded.
    template <class Send>
    pg_result* withWaitingCommands(Send send, const char* what);

    std::unique_ptr<pg_conn, Finish> connection_;
    std::vector<const char*> waiting_;
};

}  // namespace server
