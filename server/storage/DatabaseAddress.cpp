#include "server/storage/DatabaseAddress.hpp"

#include <algorithm>

namespace server {

bool isPostgresAddress(std::string_view address) {
    return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

std::vector<Span> passwordSpans(std::string_view address) {
    std::vector<Span> spans;
    if (!isPostgresAddress(address)) return spans;
    const std::size_t authority = address.find("://") + 3;
    const std::size_t authorityEnd = std::min(address.find_first_of("/?#", authority), address.size());
    // The user's part ends at the last '@' of the authority; its password after its first ':'.
    const std::string_view hosts = address.substr(authority, authorityEnd - authority);
    if (const std::size_t at = hosts.rfind('@'); at != std::string_view::npos) {
        const std::size_t colon = hosts.find(':');
        if (colon < at && colon + 1 < at) spans.push_back({authority + colon + 1, at - colon - 1});
    }
    const std::size_t query = address.find('?', authorityEnd);
    if (query == std::string_view::npos) return spans;
    const std::size_t queryEnd = std::min(address.find('#', query), address.size());
    for (std::size_t from = query + 1; from < queryEnd;) {
        const std::size_t to = std::min(address.find('&', from), queryEnd);
        const std::string_view parameter = address.substr(from, to - from);
        constexpr std::string_view kName = "password=";
        if (parameter.starts_with(kName) && parameter.size() > kName.size())
            spans.push_back({from + kName.size(), parameter.size() - kName.size()});
        from = to + 1;
    }
    return spans;
}

}  // namespace server
