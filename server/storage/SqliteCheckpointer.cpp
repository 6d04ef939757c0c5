#include "server/storage/SqliteCheckpointer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/storage/SqliteConnection.hpp"
#include "server/storage/StorageError.hpp"

namespace server {

SqliteCheckpointer::SqliteCheckpointer(std::filesystem::path file, std::chrono::milliseconds every, Limits limits)
    : file_(std::move(file)), descriptor_(open(file_.c_str(), O_RDONLY | O_CLOEXEC)), every_(every), limits_(limits) {
    if (descriptor_ < 0) throw StorageError("SQLite file " + file_.string() + ": cannot be opened: " + std::strerror(errno));
    thread_ = std::thread([this] { run(); });
}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    close(descriptor_);
}

void SqliteCheckpointer::writerCommitted(SqliteConnection& writer, int logged) {
    logged_.store(logged, std::memory_order_relaxed);
    // Negative when the log has started again since the last copy here.
    const int left = logged - flushed_.load(std::memory_order_relaxed);
    if (logged < limits_.writerAll && !(logged >= limits_.restart && left >= 0 && left <= limits_.writerShare)) return;
    try {
        // Nothing (busy) while a copy runs here: the writer tries again after its next commit.
        writer.copyLog();
    } catch (const StorageError&) {
        // Nothing is lost: the log keeps every commit until a later copy succeeds.
    }
}

void SqliteCheckpointer::run() {
    std::unique_ptr<SqliteConnection> connection;
    bool again = false;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, again ? std::chrono::milliseconds(0) : every_, [this] { return stopping_; })) {
        lock.unlock();
        again = false;
        try {
            if (!connection) connection = std::make_unique<SqliteConnection>(file_);
            if (const auto copy = connection->copyLog()) {
                const bool restartSoon = copy->logged >= limits_.restart;
                // A failed flush leaves more to the writer's, which fails in turn and loses nothing.
                if (restartSoon) fdatasync(descriptor_);
                const int before = flushed_.exchange(restartSoon ? copy->copied : 0, std::memory_order_relaxed);
                // Again at once while the writer would be left more than about half its share by
                // its next commit, unless a reader held this copy back and would hold the next too.
                again = restartSoon && copy->copied > before &&
                        logged_.load(std::memory_order_relaxed) - copy->copied > limits_.writerShare / 2;
            }
        } catch (const StorageError&) {
            // Nothing is lost: the log keeps every commit until a later copy succeeds (or the
            // writer's own, past writerAll). A fresh connection next time.
            connection.reset();
        }
        lock.lock();
    }
}

}  // namespace server
