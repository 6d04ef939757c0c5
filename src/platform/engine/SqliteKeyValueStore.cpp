/*
 * Keeps integer and text values by key in one SQLite table, through statements prepared once when
 * the store opens. The constructor runs open(), which checks the file, sets the journal and sync
 * modes and creates the table before it prepares the statements that name that table. A read or
 * write then wraps its cached statement in a Use, binds the parameters and steps it, and the Use
 * resets it on leaving. The const reads share these statements too, so two Uses of the same
 * statement must not overlap.
 */
#include "platform/engine/SqliteKeyValueStore.hpp"

#include <sqlite3.h>

#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

// The integer range is checked by the file itself, so a value read back always fits.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER CHECK (int_value BETWEEN -2147483648 AND 2147483647),"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID";

// Another process holding the file for a moment (a second copy of the game) is waited for
// briefly rather than failing the write.
constexpr int kBusyTimeoutMs = 2000;

std::string describe(const std::filesystem::path& path) {
    return "key/value store " + path.string() + ": ";
}

// One use of a cached statement. It always resets on the way out, so the next use starts clean
// even after an error. The error text is only built when something fails.
class Use {
public:
    // The path and key are held by reference, so both must outlive the Use.
    Use(sqlite3_stmt* statement, const std::filesystem::path& path, const char* action,
        const std::string& key)
        : statement_(statement), path_(path), action_(action), key_(key) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    // A read that stops at its first row is still in progress, and the reset ends it and its hold
    // on the file. The result of the reset is ignored because it only repeats an error that step()
    // has already thrown.
    ~Use() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    Use& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string need not live
        // until the step. Parameter numbers start at 1.
        check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                  SQLITE_UTF8));
        return *this;
    }
    Use& bind(int index, std::int64_t value) {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    // True while a row is ready to read.
    bool step() {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail();
        return false;
    }
    sqlite3_stmt* row() const { return statement_; }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK) fail();
    }
    // The message is built before the throw unwinds into the destructor, whose calls on the same
    // connection could change what sqlite3_errmsg returns. Reading key "a" from save.db gives:
    // key/value store save.db: reading "a" failed: and then SQLite's text.
    [[noreturn]] void fail() const {
        std::string what = describe(path_) + action_;
        if (!key_.empty()) what += " \"" + key_ + "\"";
        throw std::runtime_error(what + " failed: " + sqlite3_errmsg(sqlite3_db_handle(statement_)));
    }

    sqlite3_stmt* statement_;
    const std::filesystem::path& path_;
    const char* action_;
    const std::string& key_;
};

// A Use keeps a reference to its key, so calls that concern no single key pass this lasting string
// instead of a temporary that would be gone when fail() reads it.
const std::string kNoKey;

}  // namespace

// sqlite3_close_v2 puts the close off while a statement is still open, where sqlite3_close would
// refuse.
void SqliteKeyValueStore::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteKeyValueStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file) : path_(std::move(file)) {
    open();
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

void SqliteKeyValueStore::open() {
    if (path_.has_parent_path()) {
        std::error_code ec;
        // A folder that already exists is not an error here, so only a real failure sets ec.
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec) throw std::runtime_error(describe(path_) + "cannot create its folder: " + ec.message());
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);  // a failed open still hands back a handle to close
    if (rc != SQLITE_OK) fail("cannot be opened");
    sqlite3_extended_result_codes(db, 1);
    // Set before the first statement runs, so the integrity check also waits for a busy file.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // This comes before the journal change and the table creation, so a damaged file throws before
    // either is attempted.
    checkIntegrity();
    // WAL with a full sync commits each write to disk before the call returns; where the file
    // system has no WAL support SQLite keeps its rollback journal, which FULL also makes durable.
    execute("PRAGMA journal_mode = WAL", "choosing the journal");
    execute("PRAGMA synchronous = FULL", "choosing the sync mode");
    execute(kCreateTable, "creating its table");

    selectInt_ = prepare("SELECT int_value FROM kv WHERE key = ?1");
    selectString_ = prepare("SELECT text_value FROM kv WHERE key = ?1");
    selectKey_ = prepare("SELECT 1 FROM kv WHERE key = ?1");
    selectKeys_ = prepare("SELECT key FROM kv ORDER BY key");
    // Each write sets the other value column to NULL. A key that changes from 5 to "a" ends as
    // (NULL, "a"), which keeps the table's rule that exactly one of the two is set.
    writeInt_ = prepare("INSERT OR REPLACE INTO kv (key, int_value, text_value) VALUES (?1, ?2, NULL)");
    writeString_ = prepare("INSERT OR REPLACE INTO kv (key, int_value, text_value) VALUES (?1, NULL, ?2)");
    deleteKey_ = prepare("DELETE FROM kv WHERE key = ?1");
    deleteAll_ = prepare("DELETE FROM kv");
}

void SqliteKeyValueStore::checkIntegrity() {
    Statement check = prepare("PRAGMA quick_check");
    // Declared after the statement, so it is destroyed first and the reset runs before the
    // statement is finalised.
    Use use(check.get(), path_, "checking the file", kNoKey);
    if (!use.step()) fail("checking the file gave no answer");
    const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(use.row(), 0));
    const std::string verdict = answer ? answer : "";
    // A sound file gives the single row "ok". Otherwise the rows describe problems, and the first
    // one goes into the message.
    if (verdict != "ok") throw std::runtime_error(describe(path_) + "the file is damaged: " + verdict);
}

void SqliteKeyValueStore::execute(const char* sql, const char* what) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(what);
}

SqliteKeyValueStore::Statement SqliteKeyValueStore::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail("cannot be read as a save file");
    }
    return Statement(statement);
}

void SqliteKeyValueStore::fail(const std::string& what) const {
    throw std::runtime_error(describe(path_) + what + ": " + sqlite3_errmsg(db_.get()));
}

std::int32_t SqliteKeyValueStore::getInt(const std::string& key) const {
    Use use(selectInt_.get(), path_, "reading", key);
    use.bind(1, key);
    // A missing key gives no row, and a key holding text gives a row whose int_value is NULL. Both
    // return 0, so a caller needs hasKey() to tell a missing key from a stored 0.
    if (!use.step() || sqlite3_column_type(use.row(), 0) == SQLITE_NULL) return 0;
    return static_cast<std::int32_t>(sqlite3_column_int64(use.row(), 0));
}

std::string SqliteKeyValueStore::getString(const std::string& key) const {
    Use use(selectString_.get(), path_, "reading", key);
    use.bind(1, key);
    if (!use.step() || sqlite3_column_type(use.row(), 0) == SQLITE_NULL) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.row(), 0));
    // The byte count is asked for after the text, so it measures the UTF-8 form. Passing the
    // length also keeps a zero byte inside the text from cutting it short.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(use.row(), 0)));
}

bool SqliteKeyValueStore::hasKey(const std::string& key) const {
    Use use(selectKey_.get(), path_, "looking up", key);
    use.bind(1, key);
    // A row of either type counts, as the query looks at the key alone.
    return use.step();
}

void SqliteKeyValueStore::setInt(const std::string& key, std::int32_t value) {
    Use use(writeInt_.get(), path_, "writing", key);
    use.bind(1, key).bind(2, std::int64_t{value});
    use.step();
}

void SqliteKeyValueStore::setString(const std::string& key, const std::string& value) {
    Use use(writeString_.get(), path_, "writing", key);
    use.bind(1, key).bind(2, value);
    use.step();
}

void SqliteKeyValueStore::deleteKey(const std::string& key) {
    Use use(deleteKey_.get(), path_, "deleting", key);
    use.bind(1, key);
    // Deleting a key that is not there also ends in SQLITE_DONE, so it is not an error.
    use.step();
}

void SqliteKeyValueStore::deleteAll() {
    Use use(deleteAll_.get(), path_, "deleting every key", kNoKey);
    use.step();
}

std::vector<std::string> SqliteKeyValueStore::keys() const {
    Use use(selectKeys_.get(), path_, "listing the keys", kNoKey);
    std::vector<std::string> out;
    // The text pointer is valid only until the next step, so each key is copied out before the
    // loop goes on.
    while (use.step()) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.row(), 0));
        out.emplace_back(text, static_cast<std::size_t>(sqlite3_column_bytes(use.row(), 0)));
    }
    return out;
}

}  // namespace engine
