#include "server/storage/SqliteConnection.hpp"

#include <sqlite3.h>

#include <chrono>
#include <string_view>

#include "server/storage/StorageError.hpp"

namespace server {
namespace {

// Another process on the same file (a second server, the game's own copy) holds the write lock
// only for one short transaction; waiting for it beats failing the request.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kBusyRetryMs = 5;

}  // namespace

void SqliteConnection::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteConnection::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file, const char* fileSystem) : file_(file) {
    // SQLite counts its memory under one lock that every connection of every thread takes for
    // each allocation; the server never asks for the counts. Refused, harmlessly, when SQLite
    // was started before.
    static const int kNoMemoryCounts = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    static_cast<void>(kNoMemoryCounts);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file_.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, fileSystem);
    db_.reset(db);  // a failed open still hands back a handle to close
    if (rc != SQLITE_OK) fail("cannot be opened");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // WAL lets readers run beside the one writer; FULL syncs every commit, so an answered write
    // survives the process being killed and the machine losing power. Connections switching a new
    // file at once can each hold the lock the other waits for: SQLite then answers "database is
    // locked" at once rather than wait in the busy handler, so the switch is tried again.
    execute("PRAGMA journal_mode = WAL", std::chrono::milliseconds(kBusyTimeoutMs));
    execute("PRAGMA synchronous = FULL");
    execute("PRAGMA foreign_keys = ON");
}

SqliteConnection::~SqliteConnection() {
    statements_.clear();
}

void SqliteConnection::execute(const char* sql) {
    // A single statement (the group commit's savepoints run for every write) is prepared once;
    // a script of several runs as it stands.
    if (sqlite3_stmt* single = prepared(sql, true)) return Statement(*this, single).run();
    char* message = nullptr;
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(db_.get());
        sqlite3_free(message);
        throw StorageError("SQLite file " + file_.string() + ": " + text);
    }
}

void SqliteConnection::execute(const char* sql, std::chrono::milliseconds busyRetries) {
    const auto deadline = std::chrono::steady_clock::now() + busyRetries;
    while (true) {
        try {
            return execute(sql);
        } catch (const StorageError&) {
            if ((sqlite3_errcode(db_.get()) & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) throw;
        }
        sqlite3_sleep(kBusyRetryMs);
    }
}

SqliteConnection::Statement SqliteConnection::statement(const char* sql) { return Statement(*this, prepared(sql, false)); }

sqlite3_stmt* SqliteConnection::prepared(const char* sql, bool orScript) {
    if (const auto found = statements_.find(std::string_view(sql)); found != statements_.end()) return found->second.get();
    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, &rest);
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> owned(statement);
    const bool script = rc == SQLITE_OK && rest && std::string_view(rest).find_first_not_of(" \t\r\n") != std::string_view::npos;
    if (script && orScript) return nullptr;
    if (rc != SQLITE_OK || script) fail(script ? "a statement holds more than one" : "cannot prepare a statement");
    return statements_.emplace(sql, std::move(owned)).first->second.get();
}

bool SqliteConnection::usable() const { return sqlite3_get_autocommit(db_.get()) != 0; }

std::optional<SqliteConnection::LogCopy> SqliteConnection::copyLog() {
    LogCopy copy{};
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &copy.logged, &copy.copied);
    if ((rc & 0xFF) == SQLITE_BUSY) return std::nullopt;
    if (rc != SQLITE_OK) fail("cannot copy the write-ahead log back");
    return copy;
}

void SqliteConnection::afterEachCommit(std::function<void(SqliteConnection&, int logged)> committed) {
    committed_ = std::move(committed);
    sqlite3_wal_hook(
        db_.get(),
        [](void* self, sqlite3*, const char*, int logged) {
            auto& connection = *static_cast<SqliteConnection*>(self);
            connection.committed_(connection, logged);
            return SQLITE_OK;
        },
        this);
}

void SqliteConnection::fail(const std::string& what) const {
    throw StorageError("SQLite file " + file_.string() + ": " + what + ": " + sqlite3_errmsg(db_.get()));
}

SqliteConnection::Statement::Statement(SqliteConnection& connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {}

SqliteConnection::Statement::~Statement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

SqliteConnection::Statement& SqliteConnection::Statement::bind(int index, const std::string& text) {
    if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        connection_.fail("cannot bind a value");
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) connection_.fail("cannot bind a value");
    return *this;
}

bool SqliteConnection::Statement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.fail("a statement failed");
}

void SqliteConnection::Statement::run() {
    while (step()) {
    }
}

std::optional<std::int64_t> SqliteConnection::Statement::insertedRow() {
    run();
    sqlite3* db = sqlite3_db_handle(statement_);
    if (sqlite3_changes(db) != 1) return std::nullopt;
    return sqlite3_last_insert_rowid(db);
}

bool SqliteConnection::Statement::runUnlessDuplicate() {
    int rc;
    while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
    }
    if (rc == SQLITE_DONE) return true;
    if (rc == SQLITE_CONSTRAINT_UNIQUE) return false;
    connection_.fail("a statement failed");
}

std::int64_t SqliteConnection::Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteConnection::Statement::text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

SqliteConnection::ReadTransaction::ReadTransaction(SqliteConnection& connection)
    : end_(connection.prepared("COMMIT", false)) {
    connection.statement("BEGIN").run();
}

SqliteConnection::ReadTransaction::~ReadTransaction() {
    // Ending a read loses nothing; should it fail, the pool sees the connection still inside a
    // transaction and closes it.
    sqlite3_step(end_);
    sqlite3_reset(end_);
}

SqliteConnection::Transaction::Transaction(SqliteConnection& connection) : connection_(connection) {
    connection_.statement("BEGIN IMMEDIATE").run();
}

SqliteConnection::Transaction::~Transaction() {
    if (!done_) sqlite3_exec(connection_.db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteConnection::Transaction::commit() {
    connection_.statement("COMMIT").run();
    done_ = true;
}

}  // namespace server
