#pragma once
#include "platform/services/UrlOpener.hpp"

namespace engine {

// Opens web pages in the system's browser through SDL; the base class lets only web addresses
// through.
class SdlUrlOpener : public services::UrlOpener {
protected:
    void openWebAddress(const std::string& address) override;
};

}  // namespace engine
