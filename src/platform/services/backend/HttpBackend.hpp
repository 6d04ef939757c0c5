#pragma once
#include <string>

#include "platform/services/backend/AsyncBackend.hpp"

namespace services {

// The backend at a pokotama-server, e.g. "http://127.0.0.1:8080" or "https://host/prefix".
// Requests run on two worker threads, so one slow answer does not hold up every other call.
class HttpBackend : public AsyncBackend {
public:
    HttpBackend(std::string baseUrl, Dispatcher dispatcher);
};

}  // namespace services
