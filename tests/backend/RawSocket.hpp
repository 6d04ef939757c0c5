#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace backend_test {

// A plain TCP connection to a local server, for clients that misbehave on purpose. The source
// may be another loopback address (127.0.0.2, …), so that attackers and a well-behaved client
// count as different addresses.
class RawSocket {
public:
    RawSocket(int port, const std::string& sourceAddress = "127.0.0.1");
    ~RawSocket();
    RawSocket(RawSocket&& other) noexcept;
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    // False once the server has closed the connection.
    bool send(const std::string& bytes);
    // What arrives within the wait; stops early at the end of the stream.
    std::string receiveFor(std::chrono::milliseconds wait);
    // Reads until `count` whole HTTP answers have arrived (headers plus Content-Length bodies, or
    // header only for HEAD when headOnly), the stream ends, or the wait is over.
    std::string receiveAnswers(int count, std::chrono::milliseconds wait, bool headOnly = false);
    // Whether the server closes (or resets) the connection within the wait.
    bool closedWithin(std::chrono::milliseconds wait);

private:
    // Reads until `enough` holds for what has arrived, the stream ends, or the wait is over.
    std::string receiveUntil(std::chrono::milliseconds wait, const std::function<bool(const std::string&)>& enough);

    int fd_ = -1;
    bool ended_ = false;
};

// The status codes of the HTTP answers in text, in order.
std::vector<int> answerStatuses(const std::string& text);

}  // namespace backend_test
