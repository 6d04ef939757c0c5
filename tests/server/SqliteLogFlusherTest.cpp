#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "server/storage/SqliteLogFlusher.hpp"
#include "server/storage/StorageError.hpp"

namespace {

namespace fs = std::filesystem;

struct SqliteLogFlusherTest : ::testing::Test {
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pokotama-flush-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // What each of `count` flushes asked for at once reported, in the order they were called.
    std::vector<std::exception_ptr> flushTogether(const fs::path& database, int count) {
        std::vector<std::promise<std::exception_ptr>> reported(count);
        std::vector<int> order;
        {
            server::SqliteLogFlusher flusher(database);
            for (int i = 0; i < count; ++i)
                flusher.afterFlush([&, i](std::exception_ptr failure) {
                    order.push_back(i);
                    reported[i].set_value(failure);
                });
        }  // reports everything still waiting before it is gone
        std::vector<int> inOrder;
        for (int i = 0; i < count; ++i) inOrder.push_back(i);
        EXPECT_EQ(order, inOrder);
        std::vector<std::exception_ptr> outcomes;
        for (auto& one : reported) outcomes.push_back(one.get_future().get());
        return outcomes;
    }

    fs::path folder;
};

TEST_F(SqliteLogFlusherTest, ReportsEveryCommitInOrderOnceTheLogIsFlushed) {
    const fs::path database = folder / "game.db";
    std::ofstream(database.string() + "-wal") << "frames";
    for (const auto& outcome : flushTogether(database, 5)) EXPECT_FALSE(outcome);
}

// The last connection to close a log copies all of it into the file, flushes that and removes it.
TEST_F(SqliteLogFlusherTest, ALogThatIsGoneHasNothingLeftToFlush) {
    for (const auto& outcome : flushTogether(folder / "game.db", 2)) EXPECT_FALSE(outcome);
}

TEST_F(SqliteLogFlusherTest, ALogThatCannotBeOpenedFailsEveryCommitWaitingForIt) {
    const fs::path database = folder / "game.db";
    // A link to itself: opening it fails with something other than "not there".
    fs::create_symlink(database.string() + "-wal", database.string() + "-wal");
    for (const auto& outcome : flushTogether(database, 3)) {
        ASSERT_TRUE(outcome);
        EXPECT_THROW(std::rethrow_exception(outcome), server::StorageError);
    }
}

}  // namespace
