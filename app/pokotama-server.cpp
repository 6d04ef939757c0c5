// pokotama-server: the game's backend over HTTP + JSON (routes in server/api/ApiRouter.hpp).
// Prints "listening on HOST:PORT" on stdout once it accepts connections; logs go to stderr.
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <mutex>
#include <thread>

#include <CLI/CLI.hpp>

#include "server/api/ApiRouter.hpp"
#include "server/api/GameService.hpp"
#include "server/api/RateLimiter.hpp"
#include "server/storage/Storage.hpp"

namespace {

struct Options {
    std::string listen = "127.0.0.1";
    int port = 8080;
    std::string db = "pokotama-server.db";
    std::size_t threads = 32;
    std::size_t dbConnections = 8;
    double loginBurst = 30;
    double loginRate = 2;
    std::size_t maxBodyBytes = 64 * 1024;
};

class StderrLog {
public:
    void operator()(const std::string& line) {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        // gmtime_r: request threads log at once, and gmtime shares one buffer among them.
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        std::lock_guard lock(mutex_);
        std::cerr << stamp << ' ' << line << '\n';
    }

private:
    std::mutex mutex_;
};

// The address may hold a password: only its kind is shown.
std::string describeStorage(const std::string& db) {
    if (db.starts_with("postgresql://") || db.starts_with("postgres://")) return "PostgreSQL";
    return "SQLite file " + db;
}

server::ApiRequest toApiRequest(const httplib::Request& request) {
    server::ApiRequest out{request.method, request.path, {}, request.get_header_value("Authorization"),
                           request.body, request.remote_addr};
    for (const auto& [name, value] : request.params) out.query.emplace(name, value);
    return out;
}

void answer(httplib::Response& response, const server::ApiResponse& api) {
    response.status = api.status;
    response.set_content(api.body, "application/json");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"pokotama backend server (HTTP + JSON)"};
    app.add_option("--listen", options.listen, "address to listen on")->capture_default_str();
    app.add_option("--port", options.port, "port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--db", options.db, "SQLite file path, or postgresql://… for PostgreSQL")->capture_default_str();
    app.add_option("--threads", options.threads, "request threads; each open keep-alive connection holds one")->check(CLI::Range(1, 256))->capture_default_str();
    app.add_option("--db-connections", options.dbConnections, "database connections at most")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--login-burst", options.loginBurst, "logins one client address may make at once")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--login-rate", options.loginRate, "logins per second a client address regains")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--max-body", options.maxBodyBytes, "largest request body in bytes")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // SIGINT/SIGTERM are taken by one thread that stops the server cleanly; block them before
    // any other thread exists so that only it sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    StderrLog log;
    std::unique_ptr<server::Storage> storage;
    try {
        storage = server::Storage::open(options.db, options.dbConnections);
    } catch (const std::exception& e) {
        std::cerr << "pokotama-server: cannot open the storage: " << e.what() << '\n';
        return 1;
    }
    server::GameService service(*storage);
    server::RateLimiter loginLimiter(options.loginBurst, options.loginRate);
    server::ApiRouter router(service, loginLimiter, [&log](const std::string& line) { log(line); });

    httplib::Server http;
    const std::size_t threads = options.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(options.maxBodyBytes);
    http.set_keep_alive_max_count(100);
    // Headers and body leave in separate writes; without this each answer waits for the
    // client's delayed ACK.
    http.set_tcp_nodelay(true);
    const auto handler = [&router](const httplib::Request& request, httplib::Response& response) {
        answer(response, router.handle(toApiRequest(request)));
    };
    http.Get(".*", handler);
    http.Post(".*", handler);
    http.Put(".*", handler);
    http.Patch(".*", handler);
    http.Delete(".*", handler);
    // Refusals made by the HTTP library itself (a body too large, a request it cannot read) get
    // the same JSON error body as the router's.
    http.set_error_handler(httplib::Server::HandlerWithResponse([&log](const httplib::Request& request,
                                                                        httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const auto code = response.status == 413 ? server::ErrorCode::PayloadTooLarge : server::ErrorCode::InvalidRequest;
        const std::string message = response.status == 413 ? "the request body is too large"
                                                            : "the request could not be read as HTTP";
        log(request.remote_addr + " refused " + std::to_string(response.status));
        answer(response, server::ApiRouter::refusal(code, message));
        return httplib::Server::HandlerResponse::Handled;
    }));

    int port = options.port;
    if (port == 0) {
        port = http.bind_to_any_port(options.listen);
    } else if (!http.bind_to_port(options.listen, port)) {
        port = -1;
    }
    if (port < 0) {
        std::cerr << "pokotama-server: cannot listen on " << options.listen << ':' << options.port << '\n';
        return 1;
    }

    std::thread stopper([&http, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        http.stop();
    });

    log("storage: " + describeStorage(options.db));
    std::cout << "listening on " << options.listen << ':' << port << std::endl;
    const bool served = http.listen_after_bind();
    // The server ended on its own (a failure), so the stopper is still waiting: wake it.
    if (!served) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    log("stopped");
    return served ? 0 : 1;
}
