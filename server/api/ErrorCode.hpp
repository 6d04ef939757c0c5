#pragma once
#include <string_view>

namespace server {

// Why the service refused a call. The wire name goes into every error body; clients read it.
enum class ErrorCode {
    InvalidRequest,
    Unauthorized,
    Forbidden,
    AccountNotFound,
    NameInUse,
    Conflict,  // a write's expected value had changed
    TooManyRequests,
    PayloadTooLarge,
    UnknownOperation,
    StorageUnavailable,
    InternalError,
};

std::string_view wireName(ErrorCode code);
int httpStatus(ErrorCode code);

}  // namespace server
