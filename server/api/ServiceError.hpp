#pragma once
#include <stdexcept>
#include <string>

#include "server/api/ErrorCode.hpp"

namespace server {

// A refused call: the code says why, the message says it to a person. Messages never repeat a
// custom id or a token.
class ServiceError : public std::runtime_error {
public:
    ServiceError(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ErrorCode code() const { return code_; }

private:
    ErrorCode code_;
};

}  // namespace server
