/*
 * Ties each error code to its protocol name through one table, searched in both directions, and
 * builds the exception text from that name. Whatever the table lacks falls back to the internal
 * error.
 */
#include "platform/services/backend/BackendError.hpp"

#include <array>
#include <utility>

namespace services {
namespace {

// A new code needs a row here and a larger size. A size beyond the rows would leave an empty name
// paired with the enum's first value.
constexpr std::array<std::pair<BackendErrorCode, std::string_view>, 13> kNames = {{
    {BackendErrorCode::InvalidRequest, "invalid_request"},
    {BackendErrorCode::Unauthorized, "unauthorized"},
    {BackendErrorCode::Forbidden, "forbidden"},
    {BackendErrorCode::AccountNotFound, "account_not_found"},
    {BackendErrorCode::NameInUse, "name_in_use"},
    {BackendErrorCode::Conflict, "conflict"},
    {BackendErrorCode::TooManyRequests, "too_many_requests"},
    {BackendErrorCode::PayloadTooLarge, "payload_too_large"},
    {BackendErrorCode::UnknownOperation, "unknown_operation"},
    {BackendErrorCode::StorageUnavailable, "storage_unavailable"},
    {BackendErrorCode::InternalError, "internal_error"},
    {BackendErrorCode::NetworkFailure, "network_failure"},
    {BackendErrorCode::BadResponse, "bad_response"},
}};

}  // namespace

// Conflict with "changed" gives what() "conflict: changed", while message() stays "changed".
BackendError::BackendError(BackendErrorCode code, const std::string& message)
    : std::runtime_error(std::string(codeName(code)) + ": " + message), code_(code), message_(message) {}

std::string_view BackendError::codeName(BackendErrorCode code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return name;
    return "internal_error";
}

BackendErrorCode BackendError::codeFromName(std::string_view name) {
    for (const auto& [c, n] : kNames)
        if (n == name) return c;
    return BackendErrorCode::InternalError;
}

}  // namespace services
