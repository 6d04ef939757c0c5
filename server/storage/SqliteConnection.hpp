#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One connection to the server's SQLite file, with its statements prepared once and reused.
// Every failure throws StorageError naming the file and what was being done.
class SqliteConnection {
public:
    // One use of a prepared statement: bind, step, read; reset when it goes out of scope.
    class Statement {
    public:
        Statement(SqliteConnection& connection, sqlite3_stmt* statement);
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();

        Statement& bind(int index, const std::string& text);
        Statement& bind(int index, std::int64_t value);
        // True while a row is ready; false when done.
        bool step();
        // Runs to the end; for statements without rows.
        void run();
        // run(), but false instead of an error when a UNIQUE constraint refuses the change.
        bool runUnlessDuplicate();
        // run() for an INSERT of one row: the row's id, or nothing when a conflict left it out.
        std::optional<std::int64_t> insertedRow();
        std::int64_t integer(int column) const;
        std::string text(int column) const;

    private:
        SqliteConnection& connection_;
        sqlite3_stmt* statement_;
    };

    // BEGIN IMMEDIATE: the write lock is taken up front, so two writers never deadlock upgrading.
    // Rolls back unless commit() was called.
    class Transaction {
    public:
        explicit Transaction(SqliteConnection& connection);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();
        void commit();

    private:
        SqliteConnection& connection_;
        bool done_ = false;
    };

    // BEGIN: the statements inside it read one snapshot and take the file's read locks once.
    // Ends when it goes out of scope.
    class ReadTransaction {
    public:
        explicit ReadTransaction(SqliteConnection& connection);
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;
        ~ReadTransaction();

    private:
        sqlite3_stmt* end_;
    };

    // fileSystem: the name of the SQLite file system to open it through; the default when null.
    explicit SqliteConnection(const std::filesystem::path& file, const char* fileSystem = nullptr);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // One statement or a script of several; a single statement is prepared once and kept.
    void execute(const char* sql);
    // execute(): the file is no round trip away, so nothing is gained by waiting.
    void executeSoon(const char* sql) { execute(sql); }
    // The cached statement for this text, prepared on first use.
    Statement statement(const char* sql);
    // Outside any transaction, so the next borrower starts clean.
    bool usable() const;

    // How far a copy of the write-ahead log back into the file got, in frames (pages).
    struct LogCopy {
        int logged;
        int copied;
    };
    // Copies the log back as far as no reader still needs it, waiting for nobody (a passive
    // checkpoint); nothing when another connection is copying at the moment.
    std::optional<LogCopy> copyLog();
    // Calls committed(this connection, frames in the log) after each commit on this connection,
    // in place of SQLite's own copying at a set log length; committed must not throw.
    void afterEachCommit(std::function<void(SqliteConnection&, int logged)> committed);

private:
    // execute(), trying again for that long while the file is busy.
    void execute(const char* sql, std::chrono::milliseconds busyRetries);

    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    [[noreturn]] void fail(const std::string& what) const;
    // The cached statement for this text; nullptr when it is a script and orScript allows it.
    sqlite3_stmt* prepared(const char* sql, bool orScript);

    std::filesystem::path file_;
    // Declared before the statements: they are finalised before the database closes.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    // Looked up by the text as it stands, without copying it into a string first.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, FinalizeStatement>, TextHash, std::equal_to<>> statements_;
    std::function<void(SqliteConnection&, int logged)> committed_;
};

}  // namespace server
