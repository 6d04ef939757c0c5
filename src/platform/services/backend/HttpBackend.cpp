/*
 * Passes AsyncBackend an HttpTransport for the address, the caller's dispatcher and a worker count
 * of two.
 */
#include "platform/services/backend/HttpBackend.hpp"

#include "platform/services/backend/HttpTransport.hpp"

namespace services {

HttpBackend::HttpBackend(std::string baseUrl, Dispatcher dispatcher)
    : AsyncBackend(std::make_unique<HttpTransport>(std::move(baseUrl)), std::move(dispatcher), 2) {}

}  // namespace services
