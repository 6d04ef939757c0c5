/*
 * Accepts connections, spreads them over several event loops, and shuts down in order when a
 * signal comes. The acceptor, signals and timers live on the first loop, which the thread calling
 * run drives; the other loops get a thread each. bind must come before run. An accepted socket
 * passes the caps in admit and becomes an HttpConnection that keeps itself alive through its
 * handlers, while the server holds just a weak handle. Stopping ends when the last connection
 * untracks itself and the work guards are released, which lets the loops return.
 */
#include "server/http/HttpServer.hpp"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <thread>

#include "server/http/ResponseHead.hpp"

namespace server {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// Sent to a connection past a cap before it is closed; short enough to go out in one write.
const std::string& busyAnswer() {
    // Built once, on first use, and reused for later refusals.
    static const std::string answer = [] {
        ApiResponse busy =
            ApiRouter::refusal(ErrorCode::TooManyRequests, "too many connections are open; try again shortly");
        busy.status = 503;
        std::string text;
        writeResponseHead(text, busy, 11, {}, false);
        return text + busy.body;
    }();
    return answer;
}

// Each loop is run by one thread, but answers are posted to it from the threads that made them.
std::vector<std::unique_ptr<net::io_context>> makeLoops(std::size_t count) {
    std::vector<std::unique_ptr<net::io_context>> loops;
    // A count of 0 still makes one loop, since the constructor takes the front one for the
    // acceptor.
    for (std::size_t i = 0; i < (count ? count : 1); ++i) loops.push_back(std::make_unique<net::io_context>(1));
    return loops;
}

}  // namespace

HttpServer::HttpServer(HttpSettings settings, ApiRouter& router, Gauges gauges, LoopService loopService)
    : settings_(std::move(settings)),
      router_(router),
      gauges_(std::move(gauges)),
      loopService_(std::move(loopService)),
      limits_(settings_.maxConnections, settings_.maxConnectionsPerAddress),
      clientAddress_(settings_.trustedProxies),
      loops_(makeLoops(settings_.ioThreads)),
      io_(*loops_.front()),
      acceptor_(io_),
      signals_(io_, SIGINT, SIGTERM),
      graceTimer_(io_),
      acceptRetry_(io_),
      workers_(settings_.workerThreads) {}

// Also covers a server destroyed without run having been called; after run the pool is already
// joined.
HttpServer::~HttpServer() { workers_.join(); }

// Returns the port really bound, which matters when the setting is 0 and the system picks one.
// Failures throw, as these calls are given no error code.
int HttpServer::bind() {
    const tcp::endpoint endpoint(net::ip::make_address(settings_.listen), static_cast<unsigned short>(settings_.port));
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(settings_.backlog);
    return acceptor_.local_endpoint().port();
}

// Blocks until the stop is complete. The work guards must exist before the threads start, because
// a loop with nothing to do returns from run at once and connections given to it later would never
// be served.
void HttpServer::run() {
    signals_.async_wait([this](const boost::system::error_code& error, int) {
        if (!error) beginStop();
    });
    accept();
    // The other loops have no work until connections come: they wait for the stop.
    for (auto& loop : loops_) keepRunning_.emplace_back(net::make_work_guard(*loop));
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < loops_.size(); ++i) threads.emplace_back([this, loop = loops_[i].get()] { runLoop(*loop); });
    runLoop(io_);
    for (auto& thread : threads) thread.join();
    workers_.join();
}

void HttpServer::runLoop(net::io_context& loop) {
    // Held in a local so that whatever the service made for this loop lives until the loop has
    // finished.
    const auto service = loopService_ ? loopService_(loop) : nullptr;
    loop.run();
}

void HttpServer::accept() {
    // Loops take turns: with three of them, connections go to 0, 1, 2, 0 and so on. The socket is
    // bound to the chosen loop here, while the accept handler itself runs on the acceptor's loop.
    net::io_context& loop = *loops_[nextLoop_++ % loops_.size()];
    acceptor_.async_accept(loop.get_executor(), [this](const boost::system::error_code& error, HttpConnection::Socket socket) {
        if (error == net::error::operation_aborted || !acceptor_.is_open()) return;
        if (!error) {
            admit(std::move(socket));
            return accept();
        }
        // Out of descriptors or memory: trying again at once would only spin.
        metrics_.countRefusal("accept_failed");
        acceptRetry_.expires_after(std::chrono::milliseconds(50));
        // Cancelling the timer in beginStop arrives here as an error, so accepting does not resume
        // during a stop.
        acceptRetry_.async_wait([this](const boost::system::error_code& waited) {
            if (!waited) accept();
        });
    });
}

void HttpServer::admit(HttpConnection::Socket socket) {
    boost::system::error_code error;
    const auto remote = socket.remote_endpoint(error);
    // The peer may have gone between the accept and this call; nothing has been counted yet, so
    // there is nothing to undo.
    if (error) return;
    socket.set_option(tcp::no_delay(true), error);
    auto peerAddress = remote.address();
    if (peerAddress.is_v6() && peerAddress.to_v6().is_v4_mapped())
        peerAddress = net::ip::make_address_v4(net::ip::v4_mapped, peerAddress.to_v6());
    std::string peer = peerAddress.to_string();
    const bool uncapped = clientAddress_.isTrusted(peer);
    // The place taken here is given back by HttpConnection's destructor; a refused socket never
    // gets a connection, so close is not called for it.
    if (!limits_.open(peer, uncapped)) {
        metrics_.countRefusal("connection_cap");
        // A short answer that fits the socket buffer, so it never blocks the event thread.
        socket.non_blocking(true, error);
        net::write(socket, net::buffer(busyAnswer()), error);
        socket.shutdown(tcp::socket::shutdown_both, error);
        return;
    }
    std::make_shared<HttpConnection>(*this, std::move(socket), std::move(peer), uncapped)->start();
}

void HttpServer::beginStop() {
    // Set before the connections are told, so one finishing an answer now closes rather than
    // reading another request, and untrack knows to release the loops.
    stopping_ = true;
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    acceptRetry_.cancel();
    // Strong references are gathered under the lock and dropped after it: a connection's
    // destructor calls untrack, which takes the same mutex.
    std::vector<std::shared_ptr<HttpConnection>> open;
    {
        std::lock_guard lock(trackedMutex_);
        for (auto& [raw, handle] : tracked_)
            if (auto connection = handle.lock()) open.push_back(std::move(connection));
    }
    // With no connection left, no untrack will come to release the loops.
    if (open.empty()) return releaseLoops();
    for (auto& connection : open) connection->stopWhenIdle();
    // Requests that take longer than the grace are cut off with their connections.
    graceTimer_.expires_after(settings_.stopGrace);
    graceTimer_.async_wait([this](const boost::system::error_code& error) {
        if (error) return;
        std::lock_guard lock(trackedMutex_);
        for (auto& [raw, handle] : tracked_)
            if (auto connection = handle.lock()) connection->cutOff();
    });
}

std::string HttpServer::metricsText() const {
    auto gauges = gauges_ ? gauges_() : std::map<std::string, double>{};
    // Set after the supplied gauges, so this count wins over one of the same name.
    gauges["pokotama_connections_open"] = static_cast<double>(limits_.openCount());
    return metrics_.render(gauges);
}

void HttpServer::track(HttpConnection* connection, std::weak_ptr<HttpConnection> handle) {
    std::lock_guard lock(trackedMutex_);
    // Keyed by the raw pointer because untrack is called from the destructor, when the weak handle
    // can no longer be locked.
    tracked_.emplace(connection, std::move(handle));
}

void HttpServer::untrack(HttpConnection* connection) {
    std::lock_guard lock(trackedMutex_);
    tracked_.erase(connection);
    if (stopping_ && tracked_.empty())
        net::post(io_, [this] {
            graceTimer_.cancel();
            releaseLoops();
        });
}

void HttpServer::releaseLoops() {
    // The loops are not stopped outright: each returns once its remaining handlers are done.
    for (auto& guard : keepRunning_) guard.reset();
}

}  // namespace server
