#include "server/storage/SqliteCheckpointer.hpp"

#include "server/storage/SqliteConnection.hpp"
#include "server/storage/StorageError.hpp"

namespace server {

SqliteCheckpointer::SqliteCheckpointer(std::filesystem::path file, std::chrono::milliseconds every)
    : file_(std::move(file)), every_(every), thread_([this] { run(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SqliteCheckpointer::run() {
    std::unique_ptr<SqliteConnection> connection;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, every_, [this] { return stopping_; })) {
        lock.unlock();
        try {
            if (!connection) connection = std::make_unique<SqliteConnection>(file_);
            connection->execute("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const StorageError&) {
            // Nothing is lost: the log keeps every commit until a later copy succeeds (or the
            // writer's own, past kWriterPages). A fresh connection next time.
            connection.reset();
        }
        lock.lock();
    }
}

}  // namespace server
