/*
 * Checks the key-value stores in two parts. The first runs the same tests against the memory store
 * and the SQLite store, so that either can stand in for the other. The second covers what concerns
 * a file on disk: values after a reopen, after the sudden death of the writing process, and with a
 * path or file that cannot be used. Each test works in its own ScratchFolder, and a store is
 * closed by leaving its scope before the file is reopened or spoilt.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/SqliteKeyValueStore.hpp"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::MemoryKeyValueStore;
using engine::SqliteKeyValueStore;

namespace {

// A fresh folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        static int counter = 0;
        // The process id separates test programs that run at the same time, and the counter
        // separates the folders within one of them.
        path_ = fs::temp_directory_path() /
                ("pokotama-store-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a folder of this name may be left over from an earlier run.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        // The error code keeps remove_all from reporting a failure by exception, which would end
        // the program if it left a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads through stream buffer iterators, which skip no whitespace, so the result matches the
    // file byte for byte.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
    // Opening for reading and writing keeps the old contents, which lets a few bytes in the middle
    // be replaced, but it fails if the file does not exist. The second open then creates it.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---- Behaviour both stores share -------------------------------------------------------------

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const fs::path& folder)> open;
};
// GoogleTest finds this function by the type's namespace and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class StoreBehaviour : public ::testing::TestWithParam<StoreKind> {
protected:
    ScratchFolder folder;
    // Declared after the folder, so it is opened once the folder exists and destroyed, which
    // closes its file, before the folder is removed.
    std::unique_ptr<KeyValueStore> store = GetParam().open(folder.path());
};

TEST_P(StoreBehaviour, AbsentKeysReadAsZeroAndEmpty) {
    EXPECT_EQ(store->getInt("POSSESSION_PT"), 0);
    EXPECT_EQ(store->getString("USER_ID"), "");
    EXPECT_FALSE(store->hasKey("POSSESSION_PT"));
    EXPECT_TRUE(store->keys().empty());
}

TEST_P(StoreBehaviour, AKeyHoldsOneTypeAndTheOtherReadsAsAbsent) {
    store->setInt("NEWGAME", 1);
    EXPECT_EQ(store->getInt("NEWGAME"), 1);
    // The number is not turned into text: a key read as the other type gives the same answer as a
    // key that is absent.
    EXPECT_EQ(store->getString("NEWGAME"), "");

    store->setString("NEWGAME", "1");  // the other type replaces the integer
    EXPECT_EQ(store->getString("NEWGAME"), "1");
    EXPECT_EQ(store->getInt("NEWGAME"), 0);

    store->setInt("NEWGAME", 7);
    EXPECT_EQ(store->getInt("NEWGAME"), 7);
    EXPECT_EQ(store->getString("NEWGAME"), "");
    EXPECT_EQ(store->keys(), std::vector<std::string>{"NEWGAME"});
}

TEST_P(StoreBehaviour, OverwriteKeepsTheLastValue) {
    store->setInt("POSSESSION_PT", 100);
    store->setInt("POSSESSION_PT", 600);
    store->setString("USER_NAME", "たまご");
    store->setString("USER_NAME", "");
    EXPECT_EQ(store->getInt("POSSESSION_PT"), 600);
    EXPECT_EQ(store->getString("USER_NAME"), "");
    EXPECT_TRUE(store->hasKey("USER_NAME"));  // an empty string is still a written key
}

TEST_P(StoreBehaviour, DeleteOneKeyLeavesTheOthers) {
    store->setInt("EQUIPMENT_ID_01", 3);
    store->setInt("EQUIPMENT_ID_02", 4);
    store->setString("USER_ID", "ABCD1234");
    store->deleteKey("EQUIPMENT_ID_01");
    // Deleting a key that was never written is allowed and changes nothing.
    store->deleteKey("NEVER_WRITTEN");
    EXPECT_EQ(store->getInt("EQUIPMENT_ID_01"), 0);
    EXPECT_FALSE(store->hasKey("EQUIPMENT_ID_01"));
    EXPECT_EQ(store->getInt("EQUIPMENT_ID_02"), 4);
    EXPECT_EQ(store->getString("USER_ID"), "ABCD1234");
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"EQUIPMENT_ID_02", "USER_ID"}));
}

TEST_P(StoreBehaviour, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    store->setInt("TUTORIALEND", 1);
    store->setString("USER_NAME", "ゆでたま");
    store->deleteAll();
    EXPECT_TRUE(store->keys().empty());
    EXPECT_EQ(store->getInt("TUTORIALEND"), 0);
    EXPECT_EQ(store->getString("USER_NAME"), "");
    store->setInt("TUTORIALEND", 1);
    EXPECT_EQ(store->getInt("TUTORIALEND"), 1);
}

TEST_P(StoreBehaviour, IntegersKeepTheWholeThirtyTwoBitRange) {
    const std::vector<std::int32_t> values = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                                              std::numeric_limits<std::int32_t>::max()};
    // All values are written before the first is read, so a value that spoils its neighbour is
    // noticed too.
    for (std::size_t i = 0; i < values.size(); ++i) store->setInt("V" + std::to_string(i), values[i]);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(store->getInt("V" + std::to_string(i)), values[i]) << values[i];
}

TEST_P(StoreBehaviour, KeysAndValuesWithQuotesAndSqlAreStoredAsGiven) {
    // The keys hold quotes, SQL, pattern characters, spaces, non-ASCII text, a zero byte and
    // nothing at all. The one with the zero byte gives its length, 10, because a plain literal
    // would end at that byte and leave "nul".
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE kv; --",
        "100%_*?",
        "with space",
        "ユーザー",
        std::string("nul\0inside", 10),
        "",
    };
    store->setInt("POSSESSION_PT", 42);
    // Each value holds its own key and index, so two keys that were taken for the same one would
    // show up as a wrong value.
    for (std::size_t i = 0; i < keys.size(); ++i) store->setString(keys[i], keys[i] + "#" + std::to_string(i));
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->getString(keys[i]), keys[i] + "#" + std::to_string(i)) << i;
    // This entry was there before the awkward keys, so its survival shows that none of them ran as
    // a statement.
    EXPECT_EQ(store->getInt("POSSESSION_PT"), 42);
    EXPECT_EQ(store->keys().size(), keys.size() + 1);
    EXPECT_EQ(store->getString("x"), "");  // no prefix of a key matches it

    store->deleteKey("x'); DROP TABLE kv; --");
    EXPECT_FALSE(store->hasKey("x'); DROP TABLE kv; --"));
    // Eight awkward keys and one plain key made nine; with one deleted, eight are left.
    EXPECT_EQ(store->keys().size(), keys.size());
}

TEST_P(StoreBehaviour, KeysAreListedSorted) {
    // Written out of order, so the sorted list cannot just be the order of writing.
    for (const char* key : {"STAGE_SCORE_ID_02_01", "AUDIOLEVEL_SE", "DEFEAT_ENE101", "AUDIOLEVEL_BGM"})
        store->setInt(key, 1);
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"AUDIOLEVEL_BGM", "AUDIOLEVEL_SE", "DEFEAT_ENE101",
                                                       "STAGE_SCORE_ID_02_01"}));
}

// Runs each shared test once for each store. The memory store ignores the folder, the other puts
// its file there, and the name given by the last function becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreBehaviour,
    ::testing::Values(
        StoreKind{"Memory", [](const fs::path&) { return std::make_unique<MemoryKeyValueStore>(); }},
        StoreKind{"Sqlite",
                  [](const fs::path& folder) { return std::make_unique<SqliteKeyValueStore>(folder / "save.db"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The file store on disk ------------------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    // The "data" folder does not exist yet; only the scratch folder above it does. The path is
    // built from folder, so it must be declared after it.
    fs::path file = folder.path() / "data" / "save.db";
};

TEST_F(SqliteStoreTest, ValuesSurviveAReopen) {
    {
        SqliteKeyValueStore store(file);  // the data folder is made on first use
        store.setInt("POSSESSION_PT", std::numeric_limits<std::int32_t>::max());
        store.setInt("STAGE_CLEARPROGRESS", std::numeric_limits<std::int32_t>::min());
        // The name ends in a wide space, which must come back and not be trimmed.
        store.setString("USER_NAME", "ぽこたま\u3000");
        store.setString("USER_ID", "it's \"x\"");
        store.setInt("DEFEAT_ENE001", 5);
        // A deleted key and, below, a key that changed its type are included, since an old row
        // left in the file would come back on reopening.
        store.deleteKey("DEFEAT_ENE001");
        store.setInt("NEWGAME", 1);
        store.setString("NEWGAME", "now text");
    }
    // The first store was closed at the end of its block, so these values can come only from the
    // file.
    SqliteKeyValueStore store(file);
    EXPECT_EQ(store.getInt("POSSESSION_PT"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.getInt("STAGE_CLEARPROGRESS"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.getString("USER_NAME"), "ぽこたま\u3000");
    EXPECT_EQ(store.getString("USER_ID"), "it's \"x\"");
    EXPECT_FALSE(store.hasKey("DEFEAT_ENE001"));
    EXPECT_EQ(store.getInt("NEWGAME"), 0);
    EXPECT_EQ(store.getString("NEWGAME"), "now text");
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"NEWGAME", "POSSESSION_PT", "STAGE_CLEARPROGRESS",
                                                      "USER_ID", "USER_NAME"}));
}

TEST_F(SqliteStoreTest, DeleteAllSurvivesAReopen) {
    {
        SqliteKeyValueStore store(file);
        store.setInt("TUTORIALEND", 1);
        store.deleteAll();
    }
    EXPECT_TRUE(SqliteKeyValueStore(file).keys().empty());
}

// The child process writes and dies at once, with no chance to close the file or run any
// destructor; whatever the call promised must be on disk.
TEST_F(SqliteStoreTest, AWriteSurvivesACrashRightAfterTheCallReturns) {
    // The way to die is a plain function pointer, which the lambdas below can become because they
    // capture nothing.
    struct Death {
        const char* name;
        void (*die)();
        bool killed;  // by a signal, or else by _exit with code 7
    };
    // _exit skips destructors and exit handlers, and SIGKILL cannot be caught. For abort the
    // default action is restored first, so that a handler installed in the test program cannot
    // step in.
    const Death deaths[] = {
        {"_exit", [] { ::_exit(7); }, false},
        {"SIGKILL", [] { ::kill(::getpid(), SIGKILL); }, true},
        {"abort", [] { std::signal(SIGABRT, SIG_DFL); std::abort(); }, true},
    };
    for (const Death& death : deaths) {
        SCOPED_TRACE(death.name);
        // Each way to die starts without a file, or the values left by the one before would hide a
        // lost write.
        fs::remove_all(file.parent_path());
        {
            // Gives the child a key to delete, and closes the store before the fork, because an
            // open SQLite connection must not be carried into a child process.
            SqliteKeyValueStore store(file);
            store.setInt("DEFEAT_ENE002", 9);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not leave this block: it would go on as a second copy of the test
        // program. It therefore dies on purpose or, after an exception, ends with code 99.
        if (child == 0) {
            try {
                SqliteKeyValueStore store(file);
                store.setInt("POSSESSION_PT", 1);
                // The same key is written twice, so the check can tell the last write from the
                // first.
                store.setInt("POSSESSION_PT", 2500);
                store.setString("USER_NAME", "たまご");
                store.deleteKey("DEFEAT_ENE002");
                death.die();
            } catch (...) {
            }
            ::_exit(99);  // the store failed before the crash point
        }
        int status = 0;
        // Waits until the child is gone, which also frees its file locks, before the parent opens
        // the file.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The way the child ended must match the case. A store that failed in the child ends with
        // 99, which is neither a signal nor 7, and so stops the test here.
        if (death.killed) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            ASSERT_EQ(WEXITSTATUS(status), 7);
        }

        SqliteKeyValueStore store(file);
        // The child's writes and its delete must all be there, although it never closed the store.
        EXPECT_EQ(store.getInt("POSSESSION_PT"), 2500);
        EXPECT_EQ(store.getString("USER_NAME"), "たまご");
        EXPECT_FALSE(store.hasKey("DEFEAT_ENE002"));
    }
}

// A file the store cannot use is reported with its path and left exactly as it was.
TEST_F(SqliteStoreTest, AnUnusableFileIsReportedAndLeftUntouched) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"not a database", [](const fs::path& f) { writeBytes(f, std::string(4096, 'x')); }},
        {"damaged pages",
         [](const fs::path& f) {
             {
                 SqliteKeyValueStore store(f);
                 // The keys and texts come to more than 18,000 bytes, so the database grows past
                 // four pages of 4096 bytes and the writes below land inside it.
                 for (int i = 0; i < 400; ++i)
                     store.setString("KEY_" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
             }
             // The first page with the file header stays whole, so the file still looks like a
             // database and the damage has to be found further in.
             writeBytes(f, std::string(4096, '\xAB'), 4096);  // page 2 and on
             // Starts at byte 12288, the fourth page, so the damage lies in two separate places.
             writeBytes(f, std::string(4096, '\xCD'), 3 * 4096);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        c.spoil(file);
        const std::string before = readBytes(file);
        // The number of files is compared as well, because SQLite may put a journal beside the
        // database even when the file itself keeps its bytes.
        const auto filesBefore = std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator());

        try {
            // The constructor alone must find the damage; no value is read or written here.
            SqliteKeyValueStore store(file);
            ADD_FAILURE() << "opened a spoilt file";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), filesBefore);
    }
}

TEST_F(SqliteStoreTest, APathThatIsAFolderIsReported) {
    // Makes a folder at the very path where the database file would be, together with the folder
    // above it.
    fs::create_directories(file);
    try {
        SqliteKeyValueStore store(file);
        ADD_FAILURE() << "opened a folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    // The store must not have replaced the folder with a file of its own.
    EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
