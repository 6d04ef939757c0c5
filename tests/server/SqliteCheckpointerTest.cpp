#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "server/storage/SqliteConnection.hpp"
#include "server/storage/SqliteStorage.hpp"

namespace {

namespace fs = std::filesystem;

// The players a copy of the database file alone holds: what has been copied back from the log.
std::int64_t playersInFileAlone(const fs::path& file, const fs::path& copy) {
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    server::SqliteConnection connection(copy);
    auto count = connection.statement("SELECT COUNT(*) FROM players");
    return count.step() ? count.integer(0) : -1;
}

TEST(SqliteCheckpointer, CommittedWritesReachTheFileItselfWhileTheStorageStaysOpen) {
    std::string pattern = (fs::temp_directory_path() / "pokotama-checkpoint-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path folder = pattern;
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

}  // namespace
