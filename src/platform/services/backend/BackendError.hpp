#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace services {

enum class BackendErrorCode {
    InvalidRequest,
    Unauthorized,
    Forbidden,        // a write of a key only the operator may change
    AccountNotFound,  // a login without create-account for an id that has no account
    NameInUse,        // a display-name update for a name another player has
    Conflict,         // a conditional write whose expected value had changed
    TooManyRequests,
    PayloadTooLarge,
    UnknownOperation,
    StorageUnavailable,
    InternalError,
    NetworkFailure,  // the server could not be reached or did not answer
    BadResponse,     // the server answered something that is not this protocol
};

// What an error callback receives: a code to act on and a message for a person. report() is
// the text the game logs.
class BackendError : public std::runtime_error {
public:
    BackendError(BackendErrorCode code, const std::string& message);

    BackendErrorCode code() const { return code_; }
    const std::string& message() const { return message_; }
    // "<code>: <message>", e.g. "account_not_found: no account has this custom id".
    std::string report() const { return what(); }

    // The protocol's names of the codes ("name_in_use"); unknown names read as InternalError.
    static std::string_view codeName(BackendErrorCode code);
    static BackendErrorCode codeFromName(std::string_view name);

private:
    BackendErrorCode code_;
    std::string message_;
};

}  // namespace services
