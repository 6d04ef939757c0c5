/*
 * Gives the asynchronous base an embedded transport and one thread, so calls run one by one in
 * order.
 */
#include "platform/services/backend/EmbeddedBackend.hpp"

#include "platform/services/backend/EmbeddedTransport.hpp"

namespace services {

EmbeddedBackend::EmbeddedBackend(std::filesystem::path file, Dispatcher dispatcher)
    : AsyncBackend(std::make_unique<EmbeddedTransport>(std::move(file)), std::move(dispatcher), 1) {}

}  // namespace services
