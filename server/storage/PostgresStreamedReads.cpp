#include "server/storage/PostgresStreamedReads.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <boost/asio/post.hpp>

#include "server/storage/StorageError.hpp"

namespace server {

using Descriptor = boost::asio::posix::stream_descriptor;

PostgresStreamedReads::PostgresStreamedReads(boost::asio::io_context& loop, Factory factory)
    : loop_(loop), factory_(std::move(factory)), socket_(loop), lastTry_(std::chrono::steady_clock::now()) {
    try {
        adopt(factory_());
    } catch (const StorageError&) {
        // The first read after kRetryAfter tries again.
    }
}

PostgresStreamedReads::~PostgresStreamedReads() {
    if (opening_.valid()) opening_.wait();
}

bool PostgresStreamedReads::submit(const char* statement, std::vector<std::string>& parameters,
                                   Completion<Result>& done) {
    // With reads out the loop watches the socket; an idle connection is looked at now.
    if (connection_ && out_.empty() && !connection_->connected()) lose();
    if (!connection_) {
        if (!opening_.valid() && std::chrono::steady_clock::now() - lastTry_ >= kRetryAfter) reopen();
        return false;
    }
    PostgresConnection::Call call{statement, std::move(parameters)};
    if (!flushing_) cork(true);
    if (!connection_->stream(call)) {
        parameters = std::move(call.parameters);
        lose();
        return false;
    }
    out_.push_back(std::move(done));
    // The reads asked for while the loop handles what it has read so far leave in one write.
    if (!flushing_) {
        flushing_ = true;
        boost::asio::post(loop_, [this] { flush(); });
    }
    return true;
}

// libpq sends each call the moment its sync is queued; corked, the socket holds them until the
// flush, so the reads of one turn of the loop reach the database in one segment and wake its
// backend once.
void PostgresStreamedReads::cork(bool on) {
    const int value = on ? 1 : 0;
    ::setsockopt(socket_.native_handle(), IPPROTO_TCP, TCP_CORK, &value, sizeof value);
}

void PostgresStreamedReads::adopt(std::unique_ptr<PostgresConnection> connection) {
    if (!connection || !connection->startStreaming()) return;
    // The loop watches a duplicate of libpq's socket: libpq closes its own when it finds the
    // connection lost, and the number may belong to another connection by the time the loop
    // lets go of it.
    const int watched = ::fcntl(connection->socket(), F_DUPFD_CLOEXEC, 0);
    if (watched < 0) return;
    socket_.assign(watched);
    connection_ = std::move(connection);
    ++generation_;
}

void PostgresStreamedReads::reopen() {
    lastTry_ = std::chrono::steady_clock::now();
    // Connecting waits for the database: a thread of its own does it, and hands the connection
    // to the loop. Still running when the loop has ended, it hands it to nobody.
    opening_ = std::async(std::launch::async, [factory = factory_, &loop = loop_, self = weak_from_this()] {
        std::unique_ptr<PostgresConnection> connection;
        try {
            connection = factory();
        } catch (const StorageError&) {
        }
        boost::asio::post(loop, [self, connection = std::move(connection)]() mutable {
            const auto reads = self.lock();
            if (!reads) return;
            reads->opening_.wait();
            reads->opening_ = {};
            reads->lastTry_ = std::chrono::steady_clock::now();
            reads->adopt(std::move(connection));
        });
    });
}

void PostgresStreamedReads::flush() {
    flushing_ = false;
    if (!connection_) return;
    cork(false);
    switch (connection_->flushStreamed()) {
    case PostgresConnection::Flush::Lost: return lose();
    case PostgresConnection::Flush::More:
        flushing_ = true;
        socket_.async_wait(Descriptor::wait_write, [this, generation = generation_](const boost::system::error_code& error) {
            if (generation != generation_) return;
            flushing_ = false;
            if (!error) flush();
        });
        break;
    case PostgresConnection::Flush::Done: break;
    }
    awaitAnswers();
}

void PostgresStreamedReads::awaitAnswers() {
    // Waits only while reads are out, so that an idle loop can end.
    if (awaiting_ || out_.empty() || !connection_) return;
    awaiting_ = true;
    socket_.async_wait(Descriptor::wait_read, [this, generation = generation_](const boost::system::error_code& error) {
        if (generation != generation_) return;
        awaiting_ = false;
        if (!error) receive();
    });
}

void PostgresStreamedReads::receive() {
    answered_.clear();
    const bool alive = connection_->receiveStreamed(out_.size(), answered_);
    // Taken off first: an answer may stream the next read, or find the connection lost.
    std::vector<Completion<Result>> done;
    done.reserve(answered_.size());
    for (std::size_t i = 0; i < answered_.size(); ++i) {
        done.push_back(std::move(out_.front()));
        out_.pop_front();
    }
    if (!alive) lose();
    for (std::size_t i = 0; i < done.size(); ++i) {
        if (answered_[i].failure) fail<Result>(done[i], answered_[i].failure);
        else done[i](nullptr, std::move(answered_[i].result));
    }
    awaitAnswers();
}

void PostgresStreamedReads::lose() {
    const auto lost = std::make_exception_ptr(StorageError("PostgreSQL: the connection of a loop's reads was lost"));
    boost::system::error_code ignored;
    socket_.close(ignored);
    connection_.reset();
    ++generation_;
    flushing_ = false;
    awaiting_ = false;
    lastTry_ = std::chrono::steady_clock::now() - kRetryAfter;  // the next read tries again
    for (auto& done : std::exchange(out_, {})) fail<Result>(done, lost);
}

}  // namespace server
