#include "server/http/ClientAddress.hpp"

#include <algorithm>

#include <boost/asio/ip/address.hpp>

namespace server {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The canonical text of an address, or empty for anything that is not one.
std::string canonical(std::string_view text) {
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(std::string(text), error);
    if (error) return {};
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

}  // namespace

ClientAddress::ClientAddress(std::vector<std::string> trustedProxies) {
    for (const auto& proxy : trustedProxies)
        if (auto address = canonical(proxy); !address.empty()) trusted_.push_back(std::move(address));
}

bool ClientAddress::isTrusted(const std::string& address) const {
    if (trusted_.empty()) return false;  // the usual case, without parsing the address
    return std::find(trusted_.begin(), trusted_.end(), canonical(address)) != trusted_.end();
}

std::string ClientAddress::of(const std::string& peer, std::string_view forwardedFor) const {
    std::string client = canonical(peer);
    if (client.empty()) client = peer;
    // Walked from the nearest hop back: each trusted hop vouches for the one before it.
    while (!forwardedFor.empty() && isTrusted(client)) {
        const auto comma = forwardedFor.rfind(',');
        const std::string_view hop = trimmed(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
        forwardedFor = comma == std::string_view::npos ? std::string_view() : forwardedFor.substr(0, comma);
        const std::string address = canonical(hop);
        // A hop that is not an address is the proxy's fault or a forgery: stop at the proxy.
        if (address.empty()) break;
        client = address;
    }
    return client;
}

}  // namespace server
