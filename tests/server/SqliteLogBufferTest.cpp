// A connection whose log appends are gathered: whatever it commits is in the log file, for the
// other connections to read, by the time the commit returns; what it rolls back never is; and a
// write the disk refuses fails the commit instead of leaving a log that others cannot read.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "server/storage/SqliteConnection.hpp"
#include "server/storage/SqliteLogBuffer.hpp"
#include "server/storage/StorageError.hpp"

namespace {

namespace fs = std::filesystem;
using server::SqliteConnection;

class SqliteLogBufferTest : public testing::Test {
protected:
    SqliteLogBufferTest() {
        std::string pattern = (fs::temp_directory_path() / "sqlite-log-buffer.XXXXXX").string();
        directory_ = mkdtemp(pattern.data());
        file_ = directory_ / "game.db";
        SqliteConnection(file_).execute("CREATE TABLE rows (id INTEGER PRIMARY KEY, body BLOB NOT NULL)");
    }
    ~SqliteLogBufferTest() override { fs::remove_all(directory_); }

    // A writer as the server's: through the buffered log, its commits not waiting for the disk.
    std::unique_ptr<SqliteConnection> writer() {
        auto connection = std::make_unique<SqliteConnection>(file_, server::bufferedLogFileSystem());
        connection->execute("PRAGMA synchronous = NORMAL");
        return connection;
    }
    static void insert(SqliteConnection& connection, std::int64_t id, std::int64_t bytes) {
        connection.statement("INSERT INTO rows (id, body) VALUES (?1, randomblob(?2))").bind(1, id).bind(2, bytes).run();
    }
    // The rows as one connection reads them: each id with the digest of its body.
    static std::string rowsSeenBy(SqliteConnection& connection) {
        auto select = connection.statement("SELECT id || ':' || length(body) || ':' || hex(substr(body, -16)) FROM rows ORDER BY id");
        std::string rows;
        while (select.step()) rows += select.text(0) + " ";
        return rows;
    }

    // A commit, then one past a limit of 200 KB to any file's size, refused as an error rather
    // than a signal.
    [[noreturn]] void commitPastAFileSizeLimit() {
        auto connection = writer();
        insert(*connection, 2, 100);
        const rlimit limit{200 << 10, 200 << 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
        try {
            insert(*connection, 3, 400 << 10);
        } catch (const server::StorageError&) {
            exit(0);
        }
        exit(1);
    }

    fs::path directory_;
    fs::path file_;
};

TEST_F(SqliteLogBufferTest, WhatACommitWroteIsReadByAnotherConnectionAsSoonAsItReturns) {
    auto connection = writer();
    SqliteConnection reader(file_);
    // One page; many appends of one commit, written in several calls; more than is ever held.
    const std::int64_t sizes[] = {10, 300 << 10, 3 << 20};
    std::int64_t id = 0;
    for (const std::int64_t bytes : sizes) {
        SCOPED_TRACE(bytes);
        {
            SqliteConnection::Transaction transaction(*connection);
            for (int i = 0; i < 4; ++i) insert(*connection, ++id, bytes);
            transaction.commit();
        }
        const std::string written = rowsSeenBy(*connection);
        EXPECT_EQ(rowsSeenBy(reader), written);
        // And from the file alone, as after the writer is gone.
        SqliteConnection later(file_);
        EXPECT_EQ(rowsSeenBy(later), written);
    }
}

TEST_F(SqliteLogBufferTest, PagesOfATransactionRolledBackAreNeverRead) {
    auto connection = writer();
    // A small cache sends the open transaction's pages to the log before it ends.
    connection->execute("PRAGMA cache_size = 10");
    {
        SqliteConnection::Transaction transaction(*connection);
        for (int i = 1; i <= 200; ++i) insert(*connection, i, 2000);
    }  // rolled back
    {
        SqliteConnection::Transaction transaction(*connection);
        insert(*connection, 1000, 5000);
        transaction.commit();
    }
    SqliteConnection reader(file_);
    auto ids = reader.statement("SELECT count(*), min(id) FROM rows");
    ASSERT_TRUE(ids.step());
    EXPECT_EQ(ids.integer(0), 1);
    EXPECT_EQ(ids.integer(1), 1000);
    auto check = reader.statement("PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), "ok");
}

TEST_F(SqliteLogBufferTest, ACommitWhoseWriteTheDiskRefusesFailsAndLeavesTheFileWhole) {
    {
        auto connection = writer();
        insert(*connection, 1, 100);
    }
    const std::string before = [&] {
        SqliteConnection reader(file_);
        return rowsSeenBy(reader);
    }();
    // In a child process, which exits 0 when the refused commit failed.
    EXPECT_EXIT(commitPastAFileSizeLimit(), testing::ExitedWithCode(0), "");
    SqliteConnection reader(file_);
    auto check = reader.statement("PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), "ok");
    // The commit that went through is there, the refused one is not.
    const std::string after = rowsSeenBy(reader);
    EXPECT_EQ(after.substr(0, before.size()), before);
    auto ids = reader.statement("SELECT group_concat(id) FROM rows");
    ASSERT_TRUE(ids.step());
    EXPECT_EQ(ids.text(0), "1,2");
}

}  // namespace
