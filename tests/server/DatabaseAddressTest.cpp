#include <gtest/gtest.h>

#include <string>

#include "server/storage/DatabaseAddress.hpp"

namespace server {
namespace {

// The address with every password character starred, as the server shows it to ps.
std::string blanked(std::string address) {
    for (const Span& span : passwordSpans(address)) address.replace(span.from, span.length, span.length, '*');
    return address;
}

TEST(DatabaseAddress, OnlyPostgresUrisNameADatabaseServer) {
    EXPECT_TRUE(isPostgresAddress("postgresql://host/db"));
    EXPECT_TRUE(isPostgresAddress("postgres://host/db"));
    EXPECT_FALSE(isPostgresAddress("pokotama.sqlite"));
    EXPECT_FALSE(isPostgresAddress("/data/postgresql://x"));
    EXPECT_FALSE(isPostgresAddress("postgresql:/host"));
}

TEST(DatabaseAddress, PasswordsAreFoundWhereverAUriCarriesThem) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"postgresql://pokotama:s3cret@db.local:5432/game", "postgresql://pokotama:******@db.local:5432/game"},
        {"postgres://u:p@h", "postgres://u:*@h"},
        // The first ':' of the user's part ends the name; '@' in a password is the last of the authority.
        {"postgresql://u:a:b@c@h/db", "postgresql://u:*****@h/db"},
        {"postgresql://u:pw%40x@%2Frun%2Fpg:5433/db", "postgresql://u:******@%2Frun%2Fpg:5433/db"},
        {"postgresql://host/db?user=u&password=s3cret&sslmode=require",
         "postgresql://host/db?user=u&password=******&sslmode=require"},
        {"postgresql://u:one@host/db?password=two", "postgresql://u:***@host/db?password=***"},
        {"postgresql://host?password=x#part", "postgresql://host?password=*#part"},
        // Nothing to hide: no password, an empty one, or the ':' of a port.
        {"postgresql://u@host:5432/db", "postgresql://u@host:5432/db"},
        {"postgresql://u:@host/db", "postgresql://u:@host/db"},
        {"postgresql://host:5432/db?password=", "postgresql://host:5432/db?password="},
        {"postgresql://host/db?user=u&mypassword=x", "postgresql://host/db?user=u&mypassword=x"},
        {"postgresql://", "postgresql://"},
        // A SQLite path is never read as a URI, whatever it holds.
        {"/srv/u:p@h/pokotama.sqlite", "/srv/u:p@h/pokotama.sqlite"},
    };
    for (const auto& c : cases) EXPECT_EQ(blanked(c.address), c.shown) << c.address;
}

}  // namespace
}  // namespace server
