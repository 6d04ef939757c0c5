#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace server {

// Copies the write-ahead log of a SQLite file back into the file on a thread of its own, so
// that the writer's commits never wait for that copy and its flush. Passive: it takes no lock
// that would hold up a reader or the writer. The writer still copies when the log has grown far
// past what this keeps up with.
class SqliteCheckpointer {
public:
    SqliteCheckpointer(std::filesystem::path file, std::chrono::milliseconds every);
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // The log size, in pages, at which a writer copies it back itself.
    static constexpr int kWriterPages = 16'000;

private:
    void run();

    std::filesystem::path file_;
    std::chrono::milliseconds every_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
