#pragma once
#include <stdexcept>

namespace server {

// The database could not do what was asked (unreachable, full, damaged). The text is for the
// server's own log; callers answer clients with a generic message.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace server
