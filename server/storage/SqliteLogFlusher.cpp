#include "server/storage/SqliteLogFlusher.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/storage/StorageError.hpp"

namespace server {

SqliteLogFlusher::SqliteLogFlusher(const std::filesystem::path& file)
    : log_(file.string() + "-wal"), thread_([this] { run(); }) {}

SqliteLogFlusher::~SqliteLogFlusher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SqliteLogFlusher::afterFlush(std::function<void(std::exception_ptr)> flushed) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(flushed));
    }
    wake_.notify_one();
}

void SqliteLogFlusher::run() {
    while (true) {
        std::vector<std::function<void(std::exception_ptr)>> flushing;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;  // stopping, and nothing is left to flush
            flushing.swap(waiting_);
        }
        const std::exception_ptr failure = flush();
        for (auto& flushed : flushing) flushed(failure);
    }
}

std::exception_ptr SqliteLogFlusher::flush() const {
    // Opened for each flush: SQLite makes the log anew once every connection has closed it.
    const int log = open(log_.c_str(), O_RDONLY | O_CLOEXEC);
    if (log < 0) {
        // Removed by the last connection to close it, which first copied all of it into the file
        // and flushed that.
        if (errno == ENOENT) return nullptr;
        return std::make_exception_ptr(StorageError("SQLite log " + log_.string() + ": cannot be opened to flush it: " +
                                                    std::strerror(errno)));
    }
    const bool flushed = fdatasync(log) == 0;
    const int error = errno;
    close(log);
    if (flushed) return nullptr;
    return std::make_exception_ptr(StorageError("SQLite log " + log_.string() + ": cannot be flushed: " + std::strerror(error)));
}

}  // namespace server
