#pragma once
#include <filesystem>
#include <string>

namespace services {

// The system's share sheet: a message, a link text and a picture, in that order.
class Share {
public:
    virtual ~Share() = default;
    // What the player should be told about where the share went; empty when the system's own
    // sheet took over and says it itself.
    virtual std::string share(const std::string& text, const std::string& link, const std::filesystem::path& image) = 0;
};

}  // namespace services
