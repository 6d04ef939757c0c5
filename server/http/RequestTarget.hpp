#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The path and query parameters of a request line's target, percent-decoded.
struct RequestTarget {
    std::string path;
    std::map<std::string, std::string> query;

    // Nothing when an escape is broken (a '%' not followed by two hex digits).
    static std::optional<RequestTarget> parse(std::string_view target);
};

}  // namespace server
