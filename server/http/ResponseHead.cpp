/*
 * Builds the bytes of an answer up to the blank line that ends its header; the body is not
 * appended, only its size is told when the status carries one.
 */
#include "server/http/ResponseHead.hpp"

#include <boost/beast/http/status.hpp>

namespace server {

// 1xx, 204 and 304 answers end at the header, so neither a type nor a length is written for them.
bool hasBody(int status) { return status >= 200 && status != 204 && status != 304; }

void writeResponseHead(std::string& out, const ApiResponse& api, unsigned version, const std::string& allow,
                       bool keepAlive) {
    namespace http = boost::beast::http;
    const auto reason = http::obsolete_reason(static_cast<http::status>(api.status));
    // Any version but 10 is written as HTTP/1.1.
    out.assign(version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ").append(std::to_string(api.status)).append(1, ' ');
    out.append(reason.data(), reason.size()).append("\r\n");
    if (hasBody(api.status)) out.append("Content-Type: ").append(api.contentType).append("\r\n");
    if (!allow.empty()) out.append("Allow: ").append(allow).append("\r\n");
    // Each version's default goes unsaid.
    if (version == 10 && keepAlive) out.append("Connection: keep-alive\r\n");
    if (version == 11 && !keepAlive) out.append("Connection: close\r\n");
    if (hasBody(api.status)) out.append("Content-Length: ").append(std::to_string(api.body.size())).append("\r\n");
    out.append("\r\n");
}

}  // namespace server
