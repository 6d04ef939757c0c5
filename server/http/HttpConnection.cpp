#include "server/http/HttpConnection.hpp"

#include <array>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/execution/outstanding_work.hpp>
#include <boost/asio/prefer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>

#include "server/http/HttpServer.hpp"
#include "server/http/RequestTarget.hpp"
#include "server/http/ResponseHead.hpp"

namespace server {
namespace {

namespace http = boost::beast::http;
using boost::beast::error_code;

// X-Forwarded-For may come as several header lines: they read as one list.
std::string forwardedFor(const http::request<http::string_body>& request) {
    std::string joined;
    for (auto [it, end] = request.equal_range("X-Forwarded-For"); it != end; ++it) {
        if (!joined.empty()) joined += ',';
        joined.append(it->value().data(), it->value().size());
    }
    return joined;
}

}  // namespace

HttpConnection::HttpConnection(HttpServer& server, Socket socket, std::string peer, bool uncapped)
    : server_(server), stream_(std::move(socket)), peer_(std::move(peer)), uncapped_(uncapped) {}

HttpConnection::~HttpConnection() {
    server_.limits().close(peer_, uncapped_);
    server_.untrack(this);
}

void HttpConnection::start() {
    server_.track(this, weak_from_this());
    boost::asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->readRequest(); });
}

void HttpConnection::stopWhenIdle() {
    boost::asio::post(stream_.get_executor(), [self = shared_from_this()] {
        // A request partly received is in flight too: it is read, answered, then the connection ends.
        if (!self->busy_ && !self->readingBody_ && self->buffer_.size() == 0) self->close();
    });
}

void HttpConnection::cutOff() {
    boost::asio::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
}

void HttpConnection::close() {
    error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
}

void HttpConnection::readRequest() {
    if (server_.stopping()) return close();
    const HttpSettings& settings = server_.settings();
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(settings.maxHeaderBytes));
    parser_->body_limit(settings.maxBodyBytes);
    // One deadline for the wait and the whole header, however slowly it trickles in.
    stream_.expires_after(settings.headerTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](error_code error, std::size_t) { self->onHeader(error); });
}

void HttpConnection::onHeader(error_code error) {
    if (error == http::error::header_limit)
        return refuse("header_too_large", 431, ErrorCode::InvalidRequest, "the request header is too large");
    // A Content-Length past the limit is refused before any of the body is read.
    if (error == http::error::body_limit)
        return refuse("body_too_large", 413, ErrorCode::PayloadTooLarge, "the request body is too large");
    if (error == boost::beast::error::timeout) {
        // A connection that sent nothing was only idle; one that had started was too slow.
        if (buffer_.size() > 0) server_.metrics().countRefusal("header_timeout");
        return close();
    }
    if (error == http::error::end_of_stream || error == boost::asio::error::eof ||
        error == boost::asio::error::operation_aborted || error == boost::asio::error::connection_reset)
        return close();
    if (error) return refuse("bad_request", 400, ErrorCode::InvalidRequest, "the request could not be read as HTTP");
    started_ = std::chrono::steady_clock::now();
    if (parser_->is_done()) return handle();
    stream_.expires_after(server_.settings().bodyTimeout);
    readingBody_ = true;
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](error_code error, std::size_t) { self->onBody(error); });
}

void HttpConnection::onBody(error_code error) {
    readingBody_ = false;
    if (error == http::error::body_limit)
        return refuse("body_too_large", 413, ErrorCode::PayloadTooLarge, "the request body is too large");
    if (error == boost::beast::error::timeout) {
        server_.metrics().countRefusal("body_timeout");
        return close();
    }
    if (error == http::error::end_of_stream || error == boost::asio::error::eof ||
        error == boost::asio::error::operation_aborted || error == boost::asio::error::connection_reset)
        return close();
    if (error) return refuse("bad_request", 400, ErrorCode::InvalidRequest, "the request body could not be read");
    handle();
}

void HttpConnection::refuse(const std::string& reason, int status, ErrorCode code, const std::string& message) {
    server_.metrics().countRefusal(reason);
    keepAlive_ = false;
    head_ = false;
    ApiResponse api = ApiRouter::refusal(code, message);
    api.status = status;
    answer(std::move(api));
}

void HttpConnection::handle() {
    stream_.expires_never();
    Request& request = parser_->get();
    keepAlive_ = request.keep_alive();
    head_ = request.method() == http::verb::head;
    busy_ = true;
    ApiRequest api = toApiRequest(request);
    // Metrics name known routes only, so that random paths cannot grow the table.
    route_ = ApiRouter::allowedMethods(api.path).empty() ? "other" : api.path;
    if (request.method() == http::verb::options) {
        const std::string allow = ApiRouter::allowedMethods(api.path);
        if (allow.empty()) return answer(ApiRouter::refusal(ErrorCode::UnknownOperation, "there is no " + api.path));
        return answer({204, ""}, allow);
    }
    if (api.path == "/metrics" && api.method == "GET") {
        // Only for this machine, asked directly, not through a proxy: the totals say how busy the
        // server is.
        const bool local = (peer_ == "127.0.0.1" || peer_ == "::1") && forwardedFor(request).empty();
        if (!local)
            return answer(ApiRouter::refusal(ErrorCode::UnknownOperation, "there is no GET /metrics"));
        return answer({200, server_.metricsText(), "text/plain; version=0.0.4"});
    }
    // The answer may come from another thread: the one that made a write durable or got a read
    // answered. The executor counts as work, so the event threads run on until it is written.
    ApiRouter::Respond respond = [self = shared_from_this(),
                                  executor = boost::asio::prefer(stream_.get_executor(),
                                                                 boost::asio::execution::outstanding_work.tracked)](
                                     ApiResponse response) {
        // At once when already on this connection's event thread (an answer made there).
        boost::asio::dispatch(executor, [self, response = std::move(response)]() mutable { self->answer(std::move(response)); });
    };
    if (server_.settings().handleOnEventThreads || !ApiRouter::mayBlock(api))
        return server_.router().handle(api, std::move(respond));
    boost::asio::post(server_.workers(), [self = shared_from_this(), api = std::move(api), respond = std::move(respond)] {
        self->server_.router().handle(api, respond);
    });
}

void HttpConnection::answer(ApiResponse api, const std::string& allow) {
    const unsigned version = parser_->get().version() == 10 ? 10 : 11;
    const bool keepAlive = keepAlive_ && !server_.stopping();
    writeResponseHead(answerHead_, api, version, allow, keepAlive);
    // A HEAD answer says how long the body would be and leaves it out.
    answerBody_ = head_ || !hasBody(api.status) ? std::string() : std::move(api.body);
    if (busy_)
        server_.metrics().countRequest(route_, api.status,
                                       std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
    stream_.expires_after(server_.settings().bodyTimeout);
    const std::array<boost::asio::const_buffer, 2> answer{boost::asio::buffer(answerHead_), boost::asio::buffer(answerBody_)};
    boost::asio::async_write(stream_, answer, [self = shared_from_this(), keepAlive](error_code error, std::size_t) {
        self->onWritten(error, keepAlive);
    });
}

void HttpConnection::onWritten(error_code error, bool keepAlive) {
    busy_ = false;
    if (error || !keepAlive) return close();
    readRequest();
}

ApiRequest HttpConnection::toApiRequest(Request& request) const {
    ApiRequest api;
    auto target = RequestTarget::parse(std::string_view(request.target().data(), request.target().size()));
    // An unreadable target reaches no route.
    if (!target) target = RequestTarget{"?", {}};
    api.path = std::move(target->path);
    api.query = std::move(target->query);
    // HEAD is answered as GET would be, without the body.
    api.method = request.method() == http::verb::head ? "GET" : std::string(request.method_string());
    api.authorization = std::string(request[http::field::authorization]);
    api.body = std::move(request.body());  // the answer needs the request's header only
    api.clientAddress = server_.clientAddress().of(peer_, forwardedFor(request));
    return api;
}

}  // namespace server
