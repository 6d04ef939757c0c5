#pragma once
#include <utility>  // before Asio: Boost 1.74 needs std::exchange declared under C++20

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include "server/api/ApiRouter.hpp"
#include "server/http/ClientAddress.hpp"
#include "server/http/ConnectionLimits.hpp"
#include "server/http/HttpConnection.hpp"
#include "server/http/HttpSettings.hpp"
#include "server/http/ServerMetrics.hpp"

namespace server {

// The server's HTTP/1.1 front: a few event threads read and write the connections (keep-alive,
// pipelined requests answered in order) and handle the requests themselves, but for those that
// may wait for a database server, which a pool of worker threads takes. No thread waits for a
// write's batch to reach the disk: the answer is written when the batch is durable. Each event
// thread runs an event loop of its own and new connections are dealt round them, so that a
// request passes no lock or wake-up between threads on its way. A connection that idles or
// trickles its header or body past a deadline is closed; bodies past the limit are refused as
// they arrive, chunked or not. SIGTERM or SIGINT stop it: no new connections, requests in flight
// are answered, then run() returns.
class HttpServer {
public:
    using Gauges = std::function<std::map<std::string, double>()>;
    // Made on each event thread before its loop runs, dropped there after it ends.
    using LoopService = std::function<std::shared_ptr<void>(boost::asio::io_context&)>;

    HttpServer(HttpSettings settings, ApiRouter& router, Gauges gauges, LoopService loopService = {});
    ~HttpServer();

    // Binds and listens; the port (the one the system chose when settings asked for 0).
    int bind();
    // Serves until a stop signal; the threads are joined when it returns.
    void run();

    const HttpSettings& settings() const { return settings_; }
    ApiRouter& router() { return router_; }
    ServerMetrics& metrics() { return metrics_; }
    ConnectionLimits& limits() { return limits_; }
    const ClientAddress& clientAddress() const { return clientAddress_; }
    boost::asio::thread_pool& workers() { return workers_; }
    bool stopping() const { return stopping_; }
    // The text of /metrics.
    std::string metricsText() const;

    void track(HttpConnection* connection, std::weak_ptr<HttpConnection> handle);
    void untrack(HttpConnection* connection);

private:
    void accept();
    void admit(HttpConnection::Socket socket);
    void beginStop();
    // Lets the event loops end once their connections have.
    void releaseLoops();
    void runLoop(boost::asio::io_context& loop);

    HttpSettings settings_;
    ApiRouter& router_;
    Gauges gauges_;
    LoopService loopService_;
    ServerMetrics metrics_;
    ConnectionLimits limits_;
    ClientAddress clientAddress_;
    // One per event thread; the first also accepts and watches for the stop signal.
    std::vector<std::unique_ptr<boost::asio::io_context>> loops_;
    std::vector<std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>>> keepRunning_;
    std::size_t nextLoop_ = 0;
    boost::asio::io_context& io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::signal_set signals_;
    boost::asio::steady_timer graceTimer_;
    boost::asio::steady_timer acceptRetry_;
    boost::asio::thread_pool workers_;
    std::atomic<bool> stopping_{false};
    std::mutex trackedMutex_;
    std::unordered_map<HttpConnection*, std::weak_ptr<HttpConnection>> tracked_;
};

}  // namespace server
