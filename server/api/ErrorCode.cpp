/*
 * Maps each error code to the two forms a client sees, the name in the error body and the HTTP
 * status.
 */
#include "server/api/ErrorCode.hpp"

namespace server {

// The views point to string literals and stay valid for the whole run.
std::string_view wireName(ErrorCode code) {
    switch (code) {
        case ErrorCode::InvalidRequest: return "invalid_request";
        case ErrorCode::Unauthorized: return "unauthorized";
        case ErrorCode::Forbidden: return "forbidden";
        case ErrorCode::AccountNotFound: return "account_not_found";
        case ErrorCode::NameInUse: return "name_in_use";
        case ErrorCode::Conflict: return "conflict";
        case ErrorCode::TooManyRequests: return "too_many_requests";
        case ErrorCode::PayloadTooLarge: return "payload_too_large";
        case ErrorCode::UnknownOperation: return "unknown_operation";
        case ErrorCode::StorageUnavailable: return "storage_unavailable";
        case ErrorCode::InternalError: return "internal_error";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new code lacks a case.
    return "internal_error";
}

// Several codes share a status: NameInUse and Conflict are both 409, and a missing account and an
// unknown operation both 404. Clients tell them apart by the wire name.
int httpStatus(ErrorCode code) {
    switch (code) {
        case ErrorCode::InvalidRequest: return 400;
        case ErrorCode::Unauthorized: return 401;
        case ErrorCode::Forbidden: return 403;
        case ErrorCode::AccountNotFound: return 404;
        case ErrorCode::NameInUse: return 409;
        case ErrorCode::Conflict: return 409;
        case ErrorCode::TooManyRequests: return 429;
        case ErrorCode::PayloadTooLarge: return 413;
        case ErrorCode::UnknownOperation: return 404;
        case ErrorCode::StorageUnavailable: return 503;
        case ErrorCode::InternalError: return 500;
    }
    return 500;
}

}  // namespace server
