#pragma once
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// Makes the commits of a SQLite file's writer durable off the writer's thread: the writer
// commits without waiting for the disk and goes on with its next batch, while this thread
// flushes the write-ahead log and only then reports the commits made before that flush, as
// many as waited for it at once. The log is written in order, so one flush covers every commit
// before it.
class SqliteLogFlusher {
public:
    // For the database at `file`, whose log is file-wal.
    explicit SqliteLogFlusher(const std::filesystem::path& file);
    // Flushes and reports what is still waiting first.
    ~SqliteLogFlusher();
    SqliteLogFlusher(const SqliteLogFlusher&) = delete;
    SqliteLogFlusher& operator=(const SqliteLogFlusher&) = delete;

    // Calls flushed once the log as it stands now is on the disk, or with why it could not be
    // flushed; on this thread, in the order of the calls. flushed must not throw.
    void afterFlush(std::function<void(std::exception_ptr)> flushed);

private:
    void run();
    std::exception_ptr flush() const;

    std::filesystem::path log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::function<void(std::exception_ptr)>> waiting_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
