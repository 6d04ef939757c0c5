/*
 * Splits a request target at its first '?', the query at each '&' and each pair at its first '=',
 * all before decoding, so that an escaped separator stays text: /a%2Fb?x=1%262 gives the path /a/b
 * and x as 1&2. One broken escape, in the path or in a name or value, refuses the whole target.
 */
#include "server/http/RequestTarget.hpp"

namespace server {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// In the query a '+' is a space; in the path it is itself.
std::optional<std::string> decoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Two characters must follow the '%': for "%4" i + 2 is 2, which is the size, so it is
            // refused before text[i + 2] is read.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(plusIsSpace && c == '+' ? ' ' : c);
        }
    }
    return out;
}

}  // namespace

std::optional<RequestTarget> RequestTarget::parse(std::string_view target) {
    RequestTarget out;
    const auto question = target.find('?');
    const auto path = decoded(target.substr(0, question), false);
    if (!path) return std::nullopt;
    out.path = *path;
    if (question == std::string_view::npos) return out;
    std::string_view rest = target.substr(question + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        const auto name = decoded(pair.substr(0, equals), true);
        // Only the first '=' parts the pair: a=b=c gives a the value b=c, and a bare name gets an
        // empty value.
        const auto value = decoded(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
        if (!name || !value) return std::nullopt;
        // The first of a repeated name counts, as it did before.
        out.query.emplace(*name, *value);
    }
    return out;
}

}  // namespace server
