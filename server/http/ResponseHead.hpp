#pragma once
#include <string>

#include "server/api/ApiRouter.hpp"

namespace server {

// Whether an answer of this status carries a body (and so its type and length).
bool hasBody(int status);

// The status line and header of an answer, written into out (replacing what it held): written by
// hand into one buffer, since Beast's generic message serializer cost more than the rest of an
// answer's user-space work. version is 10 or 11; allow is left out when empty.
void writeResponseHead(std::string& out, const ApiResponse& api, unsigned version, const std::string& allow,
                       bool keepAlive);

}  // namespace server
