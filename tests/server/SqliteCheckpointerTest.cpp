#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "server/storage/SqliteCheckpointer.hpp"
#include "server/storage/SqliteConnection.hpp"
#include "server/storage/SqliteStorage.hpp"

namespace {

namespace fs = std::filesystem;

// The players a copy of the database file alone holds: what has been copied back from the log.
std::int64_t playersInFileAlone(const fs::path& file, const fs::path& copy) {
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    server::SqliteConnection connection(copy);
    // Until the first copy-back the file does not even hold the schema.
    auto table = connection.statement("SELECT COUNT(*) FROM sqlite_master WHERE name = 'players'");
    if (!table.step() || table.integer(0) == 0) return 0;
    auto count = connection.statement("SELECT COUNT(*) FROM players");
    return count.step() ? count.integer(0) : -1;
}

fs::path freshFolder() {
    std::string pattern = (fs::temp_directory_path() / "pokotama-checkpoint-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
}

TEST(SqliteCheckpointer, CommittedWritesReachTheFileItselfWhileTheStorageStaysOpen) {
    const fs::path folder = freshFolder();
    {
        server::SqliteStorage storage(folder / "game.db", 1);
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(storage.findPlayer({"keyed" + std::to_string(i), "legacy" + std::to_string(i)}, true));
        // Far below the log size at which the writer copies it back itself: only the
        // checkpointer can bring these into the file.
        std::int64_t copied = 0;
        for (int tries = 0; tries < 100 && copied < 20; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            copied = playersInFileAlone(folder / "game.db", folder / "copy.db");
        }
        EXPECT_EQ(copied, 20);
    }
    fs::remove_all(folder);
}

// A copy beside a writer that never pauses always ends a few commits behind, and the log
// starts again only at a commit that finds it copied to the end: left alone it would grow as
// long as the writes go on.
TEST(SqliteCheckpointer, TheLogStartsAgainWhileTheWriterNeverPauses) {
    const fs::path folder = freshFolder();
    {
        const fs::path file = folder / "game.db";
        server::SqliteConnection writer(file);
        writer.execute("CREATE TABLE entries (key BLOB PRIMARY KEY) WITHOUT ROWID");
        server::SqliteCheckpointer checkpoints(file, std::chrono::milliseconds(5),
                                               {.restart = 200, .writerShare = 100, .writerAll = 1'000'000});
        int logged = 0, longest = 0, restarts = 0, written = 0;
        writer.afterEachCommit([&](server::SqliteConnection& committed, int now) {
            if (now < logged) ++restarts;
            written += now < logged ? now : now - logged;
            logged = now;
            longest = std::max(longest, now);
            checkpoints.writerCommitted(committed, now);
        });
        // Random keys land all over the table: every commit logs a few dozen pages.
        while (written < 10'000) {
            server::SqliteConnection::Transaction transaction(writer);
            for (int i = 0; i < 20; ++i) writer.statement("INSERT INTO entries VALUES (randomblob(100))").run();
            transaction.commit();
        }
        EXPECT_GE(restarts, 3);
        EXPECT_LT(longest, 3'000);
    }
    fs::remove_all(folder);
}

}  // namespace
