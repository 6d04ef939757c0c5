/*
 * Opens a TCP connection from a chosen loopback address, sends raw bytes and collects what comes
 * back within a time limit. All reading goes through receiveUntil; the other reading methods
 * differ only in the condition they give it and in what they do with the text. Once a read meets
 * the end of the stream, ended_ stays set and later reads return empty at once.
 */
#include "backend/RawSocket.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace backend_test {
namespace {

using Clock = std::chrono::steady_clock;

// Answers complete in text: each a header, then as many bytes as its Content-Length says.
int completeAnswers(const std::string& text, bool headOnly) {
    int count = 0;
    std::size_t at = 0;
    while (true) {
        const auto end = text.find("\r\n\r\n", at);
        if (end == std::string::npos) return count;
        std::size_t length = 0;
        const std::string header = text.substr(at, end - at);
        for (const char* name : {"Content-Length: ", "content-length: "}) {
            const auto field = header.find(name);
            if (field != std::string::npos) length = std::stoul(header.substr(field + std::strlen(name)));
        }
        // A HEAD answer may state the Content-Length of a body that is not sent, so its length
        // must not be waited for.
        const std::size_t next = end + 4 + (headOnly ? 0 : length);
        // An answer whose body is still arriving does not count: with the blank line at 40 and
        // Content-Length 5, the text must hold 40 + 4 + 5 = 49 bytes.
        if (next > text.size()) return count;
        ++count;
        at = next;
    }
}

}  // namespace

RawSocket::RawSocket(int port, const std::string& sourceAddress) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
    // The port is left at 0, so the system picks a free one and only the address is fixed.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0)
        throw std::runtime_error("cannot bind to " + sourceAddress);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        close(fd_);
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    const int one = 1;
    // Without this, small pieces sent one after another could be held back and merged.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

RawSocket::~RawSocket() {
    if (fd_ >= 0) close(fd_);
}

// The source gives up its descriptor, so that only one of the two destructors closes it.
RawSocket::RawSocket(RawSocket&& other) noexcept : fd_(other.fd_), ended_(other.ended_) { other.fd_ = -1; }

bool RawSocket::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could
        // end the whole test process.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string RawSocket::receiveUntil(std::chrono::milliseconds wait, const std::function<bool(const std::string&)>& enough) {
    std::string out;
    const auto deadline = Clock::now() + wait;
    while (!ended_ && !enough(out)) {
        // Worked out again on each pass, so a server that trickles bytes cannot stretch the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd poller{fd_, POLLIN, 0};
        if (poll(&poller, 1, static_cast<int>(left)) <= 0) break;
        char buffer[65536];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // the end.
        if (n <= 0) {
            ended_ = true;
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::string RawSocket::receiveFor(std::chrono::milliseconds wait) {
    return receiveUntil(wait, [](const std::string&) { return false; });
}

std::string RawSocket::receiveAnswers(int count, std::chrono::milliseconds wait, bool headOnly) {
    return receiveUntil(wait, [&](const std::string& text) { return completeAnswers(text, headOnly) >= count; });
}

bool RawSocket::closedWithin(std::chrono::milliseconds wait) {
    receiveFor(wait);
    return ended_;
}

std::vector<int> answerStatuses(const std::string& text) {
    std::vector<int> statuses;
    std::size_t at = 0;
    // A status line of HTTP/1.0 or 1.1.
    while ((at = text.find("HTTP/1.", at)) != std::string::npos) {
        // In "HTTP/1.1 200 OK" the minor version is at offset 7, the space at 8 and the code at 9
        // to 11.
        if (text.size() > at + 12 && (text[at + 7] == '0' || text[at + 7] == '1') && text[at + 8] == ' ')
            statuses.push_back(std::stoi(text.substr(at + 9, 3)));
        at += 7;
    }
    return statuses;
}

}  // namespace backend_test
