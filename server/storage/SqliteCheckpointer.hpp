#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace server {

class SqliteConnection;

// Copies the write-ahead log of a SQLite file back into the file on a thread of its own, so
// that the writer's commits never wait for the bulk of that copy and its flush. Passive: it
// takes no lock that would hold up a reader or the writer.
// The log starts again from its beginning only at a write that finds it copied to its last
// frame, which a copy running beside a busy writer never does: it always ends a few commits
// behind. So once the log is long and a copy has come close, the writer copies the last few
// frames itself, between two of its batches.
// What costs is flushing the copied pages, which lie all over the file, and SQLite flushes the
// file only at a copy that reaches the log's end: the writer's. So that happens seldom, and this
// thread flushes the file itself after each copy before it, leaving the writer its own few
// pages; a copy starts again at once while too much is left for the writer. The writer also
// copies all that is left when the log has grown far past what this keeps up with.
class SqliteCheckpointer {
public:
    // Log lengths, in frames (pages).
    struct Limits {
        // A log this long is started again...
        int restart = 16'000;
        // ...once no more than this is left to copy: little enough to hold up one batch only briefly.
        int writerShare = 800;
        // The writer copies all that is left once the log is this long, however far this thread has come.
        int writerAll = 64'000;
    };

    SqliteCheckpointer(std::filesystem::path file, std::chrono::milliseconds every, Limits limits);
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // For the writer's connection, after each of its commits, with the log's length in frames.
    void writerCommitted(SqliteConnection& writer, int logged);

private:
    void run();

    std::filesystem::path file_;
    // The file's own descriptor, for flushing it: any descriptor of a file flushes all its pages.
    int descriptor_;
    std::chrono::milliseconds every_;
    Limits limits_;
    // How many frames of the log the last copy here brought into the file and flushed there (0
    // while the log is too short to start again), and how long the log was at the writer's last
    // commit.
    std::atomic<int> flushed_{0};
    std::atomic<int> logged_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
