#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace server {

// How the HTTP front of the server treats connections. The defaults hold a public address.
struct HttpSettings {
    std::string listen = "127.0.0.1";
    int port = 8080;
    int backlog = 4096;  // the kernel caps it at net.core.somaxconn
    std::size_t ioThreads = 2;
    // Every request handled on the event threads, up to the answer of a read or the queueing of
    // a write (whose answer comes back once it is durable): right when a read takes microseconds
    // (SQLite in this process). Otherwise the worker threads take the requests that may wait for
    // the database (ApiRouter::mayBlock), and the event threads only queue the others.
    bool handleOnEventThreads = true;
    std::size_t workerThreads = 4;
    std::size_t maxConnections = 20'000;
    std::size_t maxConnectionsPerAddress = 256;  // trusted proxies are not counted
    std::size_t maxHeaderBytes = 8 * 1024;
    std::size_t maxBodyBytes = 64 * 1024;
    // From waiting for a request to having its whole header; an idle keep-alive connection ends
    // when it passes.
    std::chrono::milliseconds headerTimeout{10'000};
    std::chrono::milliseconds bodyTimeout{10'000};
    // How long a stop waits for requests in flight.
    std::chrono::milliseconds stopGrace{10'000};
    // Peers whose X-Forwarded-For is believed; the client is then the last address in it that
    // is not one of them.
    std::vector<std::string> trustedProxies;
};

}  // namespace server
