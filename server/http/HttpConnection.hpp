#pragma once
#include <utility>  // before Asio: Boost 1.74 needs std::exchange declared under C++20

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "server/api/ApiRouter.hpp"

namespace server {

class HttpServer;

// One client connection: read a request (header, then body, each under its deadline), have the
// router answer it (a write once it is durable), write the answer, read the next. Everything on
// one connection happens on the one thread of its event loop, one request at a time, so
// pipelined requests are answered in the order sent.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    // The concrete executor, not a type-erased one: no copy of it allocates.
    using Executor = boost::asio::io_context::executor_type;
    using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, Executor>;

    HttpConnection(HttpServer& server, Socket socket, std::string peer, bool uncapped);
    ~HttpConnection();

    void start();
    // Ends the connection now unless a request is under way; one under way ends after its answer.
    void stopWhenIdle();
    // Ends the connection whatever it is doing.
    void cutOff();

private:
    void close();
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    void readRequest();
    void onHeader(boost::beast::error_code error);
    void onBody(boost::beast::error_code error);
    // A request the transport refuses itself: answered, then the connection ends.
    void refuse(const std::string& reason, int status, ErrorCode code, const std::string& message);
    void handle();
    void answer(ApiResponse api, const std::string& allow = {});
    void onWritten(boost::beast::error_code error, bool keepAlive);
    // Takes the body out of the request.
    ApiRequest toApiRequest(Request& request) const;

    HttpServer& server_;
    boost::beast::basic_stream<boost::asio::ip::tcp, Executor> stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    // The answer being written: its status line and header, and its body.
    std::string answerHead_;
    std::string answerBody_;
    std::string peer_;
    std::string route_;
    bool uncapped_;
    bool busy_ = false;
    bool readingBody_ = false;
    bool head_ = false;
    bool keepAlive_ = true;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace server
