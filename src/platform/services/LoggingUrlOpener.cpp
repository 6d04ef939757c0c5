/*
 * Records addresses in order of arrival, repeats included, and logs each one.
 */
#include "platform/services/LoggingUrlOpener.hpp"

#include "platform/engine/Log.hpp"

namespace services {

void LoggingUrlOpener::openWebAddress(const std::string& address) {
    opened_.push_back(address);
    engine::Log::info("[UrlOpener] " + address);
}

}  // namespace services
