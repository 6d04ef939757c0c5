#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace server {

// Whether a server's --db names a PostgreSQL database (a postgresql:// or postgres:// URI) rather
// than a SQLite file.
bool isPostgresAddress(std::string_view address);

// Characters from..from+length of a text.
struct Span {
    std::size_t from;
    std::size_t length;
};

// The characters of a PostgreSQL URI that are a password: after the user name of its authority
// (postgresql://user:password@host/…) and the value of any password= parameter. None for a SQLite
// file, or a URI that leaves the password to the environment or a password file.
std::vector<Span> passwordSpans(std::string_view address);

}  // namespace server
