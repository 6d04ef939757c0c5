#pragma once
#include <map>
#include <string>

namespace services {

// The web pages the game links to, by name ("contact", "promotionVideo", "staff1" …), as the
// game's configuration sets them.
class WebAddresses {
public:
    WebAddresses() = default;
    explicit WebAddresses(std::map<std::string, std::string> addresses) : addresses_(std::move(addresses)) {}
    // The address of a name, or "" when none is configured.
    std::string address(const std::string& name) const {
        const auto it = addresses_.find(name);
        return it == addresses_.end() ? std::string() : it->second;
    }

private:
    std::map<std::string, std::string> addresses_;
};

}  // namespace services
