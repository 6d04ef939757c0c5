#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/SqliteConnection.hpp"
#include "server/storage/StorageError.hpp"

namespace {

namespace fs = std::filesystem;

class SqliteConnectionTest : public testing::Test {
protected:
    SqliteConnectionTest() {
        std::string pattern = (fs::temp_directory_path() / "sqlite-test.XXXXXX").string();
        directory_ = mkdtemp(pattern.data());
    }
    ~SqliteConnectionTest() override { fs::remove_all(directory_); }
    fs::path directory_;
};

// Several clients of one new file at once (the pools of a server, the game and a second server,
// the backend tests' many clients): every connection opens, none is told the file is locked.
// The clash is a race, so many new files are each opened by eight connections at once.
TEST_F(SqliteConnectionTest, ConnectionsOpeningANewFileAtOnceAllOpen) {
    constexpr int kFiles = 100, kConnections = 8;
    std::vector<std::string> failures;
    std::mutex failuresMutex;
    for (int f = 0; f < kFiles; ++f) {
        const fs::path file = directory_ / ("new-" + std::to_string(f) + ".db");
        std::latch start(kConnections);
        std::vector<std::thread> openers;
        for (int c = 0; c < kConnections; ++c)
            openers.emplace_back([&] {
                start.arrive_and_wait();
                try {
                    server::SqliteConnection connection(file);
                    connection.statement("SELECT 1").run();
                } catch (const server::StorageError& e) {
                    std::lock_guard lock(failuresMutex);
                    failures.push_back(e.what());
                }
            });
        for (auto& t : openers) t.join();
        ASSERT_TRUE(failures.empty()) << "new file " << f << ": " << failures.size() << " failed, first: " << failures.front();
    }
}

}  // namespace
