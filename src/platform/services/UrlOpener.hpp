#pragma once
#include <string>

namespace services {

// Opens a web page in the system's browser. Only http and https addresses are handed on: an
// address is passed to the system's opener, which would also start programs or open local
// files for other schemes.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False, with a logged warning, when the address is not a web address.
    bool open(const std::string& address);
    static bool isWebAddress(const std::string& address);

protected:
    virtual void openWebAddress(const std::string& address) = 0;
};

}  // namespace services
