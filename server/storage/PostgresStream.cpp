#include "server/storage/PostgresStream.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <boost/asio/post.hpp>

#include "server/storage/StorageError.hpp"

namespace server {

using Descriptor = boost::asio::posix::stream_descriptor;

PostgresStream::PostgresStream(boost::asio::io_context& loop, Factory factory)
    : loop_(loop), factory_(std::move(factory)), socket_(loop), lastTry_(std::chrono::steady_clock::now()) {
    try {
        adopt(factory_());
    } catch (const StorageError&) {
        // The first group after kRetryAfter tries again.
    }
}

PostgresStream::~PostgresStream() {
    if (opening_.valid()) opening_.wait();
}

bool PostgresStream::ready() {
    // With groups out the loop watches the socket; an idle connection is looked at now.
    if (connection_ && out_.empty() && !connection_->connected()) lose();
    if (!connection_ && !opening_.valid() && std::chrono::steady_clock::now() - lastTry_ >= kRetryAfter) reopen();
    return connection_ != nullptr;
}

bool PostgresStream::submit(std::vector<Call>& calls, Completion<Results>& done) {
    if (!ready()) return false;
    if (!flushing_) cork(true);
    if (!connection_->stream(calls)) {
        lose();
        return false;
    }
    out_.push_back(std::move(done));
    // The groups asked for while the loop handles what it has read so far leave in one write.
    if (!flushing_) {
        flushing_ = true;
        boost::asio::post(loop_, [this] { flush(); });
    }
    return true;
}

// libpq sends each group the moment its sync is queued; corked, the socket holds them until the
// flush, so the groups of one turn of the loop reach the database in one segment and wake its
// backend once. A local socket cannot be corked.
void PostgresStream::cork(bool on) {
    if (!overTcp_) return;
    const int value = on ? 1 : 0;
    ::setsockopt(socket_.native_handle(), IPPROTO_TCP, TCP_CORK, &value, sizeof value);
}

void PostgresStream::adopt(std::unique_ptr<PostgresConnection> connection) {
    if (!connection || !connection->startStreaming()) return;
    // The loop watches a duplicate of libpq's socket: libpq closes its own when it finds the
    // connection lost, and the number may belong to another connection by the time the loop
    // lets go of it.
    const int watched = ::fcntl(connection->socket(), F_DUPFD_CLOEXEC, 0);
    if (watched < 0) return;
    socket_.assign(watched);
    int domain = 0;
    socklen_t size = sizeof domain;
    overTcp_ = ::getsockopt(watched, SOL_SOCKET, SO_DOMAIN, &domain, &size) == 0 &&
               (domain == AF_INET || domain == AF_INET6);
    connection_ = std::move(connection);
    ++generation_;
}

void PostgresStream::reopen() {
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
            const auto stream = self.lock();
            if (!stream) return;
            stream->opening_.wait();
            stream->opening_ = {};
            stream->lastTry_ = std::chrono::steady_clock::now();
            stream->adopt(std::move(connection));
        });
    });
}

void PostgresStream::flush() {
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

void PostgresStream::awaitAnswers() {
    // Waits only while groups are out, so that an idle loop can end.
    if (awaiting_ || out_.empty() || !connection_) return;
    awaiting_ = true;
    socket_.async_wait(Descriptor::wait_read, [this, generation = generation_](const boost::system::error_code& error) {
        if (generation != generation_) return;
        awaiting_ = false;
        if (!error) receive();
    });
}

void PostgresStream::receive() {
    answered_.clear();
    const bool alive = connection_->receiveStreamed(out_.size(), answered_);
    // Taken off first: an answer may stream the next read, or find the connection lost.
    std::vector<Completion<Results>> done;
    done.reserve(answered_.size());
    for (std::size_t i = 0; i < answered_.size(); ++i) {
        done.push_back(std::move(out_.front()));
        out_.pop_front();
    }
    if (!alive) lose();
    for (std::size_t i = 0; i < done.size(); ++i) {
        if (answered_[i].failure) fail<Results>(done[i], answered_[i].failure);
        else done[i](nullptr, std::move(answered_[i].results));
    }
    awaitAnswers();
}

void PostgresStream::lose() {
    const auto lost = std::make_exception_ptr(StorageError("PostgreSQL: the streamed connection of a loop was lost"));
    boost::system::error_code ignored;
    socket_.close(ignored);
    connection_.reset();
    ++generation_;
    flushing_ = false;
    awaiting_ = false;
    lastTry_ = std::chrono::steady_clock::now() - kRetryAfter;  // the next group tries again
    for (auto& done : std::exchange(out_, {})) fail<Results>(done, lost);
}

}  // namespace server
