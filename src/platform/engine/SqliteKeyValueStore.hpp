#pragma once
#include <filesystem>
#include <memory>

#include "platform/engine/KeyValueStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The device store on disk: one SQLite file, one table of key -> integer or text. A key holds
// one type; writing the other type replaces it, and a read of the other type gives 0 or "".
// Every write is its own transaction, synced before the call returns, so a crash right after it
// loses nothing.
//
// A file that cannot be opened or fails its check at open throws std::runtime_error naming the
// path, and the file is left exactly as it was: the store cannot tell a damaged save from one it
// merely cannot read right now, and starting a fresh save beside it would bury the player's
// progress under a new one. Failures of later reads and writes throw the same way.
class SqliteKeyValueStore : public KeyValueStore {
public:
    // Creates the file (and its folder) when it does not exist.
    explicit SqliteKeyValueStore(std::filesystem::path file);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    std::int32_t getInt(const std::string& key) const override;
    std::string getString(const std::string& key) const override;
    bool hasKey(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    std::vector<std::string> keys() const override;

    const std::filesystem::path& path() const { return path_; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    void open();
    void checkIntegrity();
    void execute(const char* sql, const char* what);
    Statement prepare(const char* sql);
    [[noreturn]] void fail(const std::string& what) const;

    std::filesystem::path path_;
    // Declared before the statements: they are finalised before the database closes.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    Statement selectInt_, selectString_, selectKey_, selectKeys_;
    Statement writeInt_, writeString_, deleteKey_, deleteAll_;
};

}  // namespace engine
