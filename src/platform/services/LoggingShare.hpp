#pragma once
#include <vector>

#include "platform/services/Share.hpp"

namespace services {

// A share sheet that logs what would be shared and keeps it for tests.
class LoggingShare : public Share {
public:
    struct Shared {
        std::string text;
        std::string link;
        std::filesystem::path image;
    };
    std::string share(const std::string& text, const std::string& link, const std::filesystem::path& image) override;
    const std::vector<Shared>& shared() const { return shared_; }

private:
    std::vector<Shared> shared_;
};

}  // namespace services
