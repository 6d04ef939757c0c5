#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/storage/Storage.hpp"

namespace server {

// Database connections shared by the request threads: a thread borrows one for one operation.
// Connections are opened on demand up to a limit; beyond it a borrower waits. A connection that
// says it is no longer usable (lost, or left inside a transaction) when it is given back or
// borrowed again is closed instead of used.
template <class Connection>
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (connection_) pool_->giveBack(std::move(connection_));
        }
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
    };

    ConnectionPool(Factory factory, std::size_t limit) : factory_(std::move(factory)), limit_(limit ? limit : 1) {}

    Lease acquire() {
        while (true) {
            std::unique_lock lock(mutex_);
            available_.wait(lock, [&] { return !idle_.empty() || open_ < limit_; });
            if (!idle_.empty()) {
                auto connection = std::move(idle_.back());
                idle_.pop_back();
                lock.unlock();
                // The database may have ended it while it sat idle: then the next one.
                if (connection->usable()) return Lease(*this, std::move(connection));
                close(std::move(connection));
                continue;
            }
            ++open_;
            lock.unlock();
            try {
                return Lease(*this, factory_());
            } catch (...) {
                lock.lock();
                --open_;
                available_.notify_one();
                throw;
            }
        }
    }

    PoolUse use() {
        std::lock_guard lock(mutex_);
        return {open_, idle_.size(), limit_};
    }

private:
    void giveBack(std::unique_ptr<Connection> connection) {
        if (!connection->usable()) return close(std::move(connection));
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(connection));
        }
        available_.notify_one();
    }

    // Closed outside the lock: closing may talk to the database server.
    void close(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard lock(mutex_);
            --open_;
        }
        available_.notify_one();
        connection.reset();
    }

    Factory factory_;
    const std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t open_ = 0;
};

}  // namespace server
