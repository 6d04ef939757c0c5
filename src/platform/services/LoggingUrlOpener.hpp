#pragma once
#include <vector>

#include "platform/services/UrlOpener.hpp"

namespace services {

// Opens nothing: logs each address and keeps it for tests.
class LoggingUrlOpener : public UrlOpener {
public:
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    void openWebAddress(const std::string& address) override;

private:
    std::vector<std::string> opened_;
};

}  // namespace services
