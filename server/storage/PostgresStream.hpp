#pragma once
#include <utility>  // before Asio: Boost 1.74 needs std::exchange declared under C++20

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>

#include "server/storage/Completion.hpp"
#include "server/storage/PostgresConnection.hpp"

namespace server {

// Groups of calls streamed down one connection by the event loop that asks for them: each is
// sent as it comes, without waiting for the ones before it, is a transaction of its own, and is
// answered on the loop when the socket says so, so that it passes no other thread. When the
// connection is lost, the groups out on it fail and the caller goes another way until a new one,
// opened off the loop, is in place. Lives on the loop's thread, and is used only there.
class PostgresStream : public std::enable_shared_from_this<PostgresStream> {
public:
    using Factory = std::function<std::unique_ptr<PostgresConnection>()>;
    using Call = PostgresConnection::Call;
    using Results = std::vector<PostgresConnection::Result>;

    // Connects at once; when that fails, as when a connection is lost later.
    PostgresStream(boost::asio::io_context& loop, Factory factory);
    // Waits for a connection being opened.
    ~PostgresStream();
    PostgresStream(const PostgresStream&) = delete;
    PostgresStream& operator=(const PostgresStream&) = delete;

    // Has a connection to send on: looks an idle one over first, and when there is none, starts
    // opening one if that is due.
    bool ready();
    // False, with calls and done left to the caller, when there is no connection. Otherwise done
    // is called on the loop with a result per call once the group is committed, or with the
    // failure of the group (none of it is kept then); done must not throw.
    bool submit(std::vector<Call>& calls, Completion<Results>& done);
    // Groups sent and not yet answered.
    std::size_t out() const { return out_.size(); }

private:
    static constexpr std::chrono::seconds kRetryAfter{1};

    void adopt(std::unique_ptr<PostgresConnection> connection);
    void reopen();
    void flush();
    // Holds what is sent back until the cork comes off (on the loop's turn's flush).
    void cork(bool on);
    void awaitAnswers();
    void receive();
    // Fails every group still out and gives the connection up.
    void lose();

    boost::asio::io_context& loop_;
    Factory factory_;
    std::unique_ptr<PostgresConnection> connection_;
    boost::asio::posix::stream_descriptor socket_;
    // Waits begun for an earlier connection end without effect.
    unsigned generation_ = 0;
    std::deque<Completion<Results>> out_;
    std::vector<PostgresConnection::Streamed> answered_;
    bool overTcp_ = false;
    bool flushing_ = false;
    bool awaiting_ = false;
    std::future<void> opening_;
    std::chrono::steady_clock::time_point lastTry_;
};

}  // namespace server
