// Secrets stay out of the server's log and its database: tokens appear only as SHA-256 digests,
// custom ids only under a keyed hash whose key is not in the database. The files holding them
// are the server user's alone, and a database password given on the command line leaves the
// process's arguments.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "backend/BackendEnvironment.hpp"
#include "backend/RawHttp.hpp"
#include "server/api/Sha256.hpp"
#include "server/storage/DatabaseAddress.hpp"
#include "server/storage/SqliteStorage.hpp"

namespace backend_test {
namespace {

// Reads to the end of the stream without asking for a size, which also works for files under
// /proc, where the reported size is 0. A file that cannot be opened gives an empty string, so
// callers check that they got something.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ServerPrivacy, TokensAndCustomIdsAreNeitherLoggedNorStoredInClear) {
    BackendEnvironment environment(Target::HttpSqlite);
    const std::string url = environment.server().url();
    // The id is unusual enough not to turn up by chance in the log or in the database pages.
    const std::string id = "s3cr3tidq7";
    const std::string token = rawLogin(url, id, true);
    ASSERT_FALSE(token.empty());
    const std::string bearer = "Bearer " + token;
    ASSERT_EQ(rawRequest(url, "POST", "/v1/user-data", bearer, R"({"data":{"ptの所持数":"5"}})").status, 200);
    ASSERT_EQ(rawRequest(url, "GET", "/v1/user-data", bearer, "").status, 200);
    ASSERT_EQ(rawRequest(url, "POST", "/v1/login", "", R"({"customId":"s3cr3tidq7","createAccount":false})").status, 200);
    // An id that is refused as unknown must stay out of the log as well, so it is searched for
    // below along with the real one.
    ASSERT_EQ(rawRequest(url, "POST", "/v1/login", "", R"({"customId":"unknown99","createAccount":false})").status, 404);
    // Stopping without a checkpoint keeps the WAL file beside the database: both are searched.
    environment.server().kill9();

    const std::string log = contents(environment.serverLog());
    // Without this check an empty log would pass the searches that follow.
    EXPECT_NE(log.find("POST /v1/login 200"), std::string::npos) << "the log has the requests";
    std::string stored;
    for (const char* suffix : {"", "-wal"}) stored += contents(environment.storageLocation() + suffix);
    ASSERT_FALSE(stored.empty());
    for (const std::string& secret : {id, std::string("unknown99"), token}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "log holds " << secret;
        EXPECT_EQ(stored.find(secret), std::string::npos) << "database holds " << secret;
    }
    EXPECT_NE(stored.find(server::Sha256::hex(token)), std::string::npos) << "the session is kept by its digest";
    EXPECT_NE(stored.find(environment.digestsOf(id).keyed), std::string::npos) << "the account is found by its keyed hash";
    EXPECT_EQ(stored.find(server::Sha256::hex(id)), std::string::npos) << "a plain digest of the id can be brute-forced";
    // The mask drops the file type bits, leaving 0600: read and write for the owner, nothing for
    // others. The WAL file is there to be checked only because the server was killed and not
    // stopped.
    for (const std::filesystem::path& file : {std::filesystem::path(environment.storageLocation()),
                                              std::filesystem::path(environment.storageLocation() + "-wal"),
                                              environment.secretFile()}) {
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
}

TEST(ServerPrivacy, APlayerKeptUnderThePlainDigestOfOlderFilesMovesToTheKeyedHashAtLogin) {
    BackendEnvironment environment(Target::HttpSqlite);
    // The server is stopped so that the test can write to the database file directly.
    environment.server().stop();
    const std::string id = "0ldpl4yer";
    {
        // The inner scope closes this storage before the server is started again on the same file.
        server::SqliteStorage older(environment.storageLocation(), 1);
        // Giving the plain digest in both places makes the new player be stored under it, as in an
        // older file.
        const auto player = older.findPlayer({server::Sha256::hex(id), server::Sha256::hex(id)}, true);
        ASSERT_TRUE(player);
        ASSERT_EQ(older.writeUserData(player->id, {{"ptの所持数", "31"}}, 300, {}), server::WriteOutcome::Written);
    }
    environment.startServer();
    const std::string url = environment.server().url();
    // The login may not create an account, so a token can only mean that the old player was found.
    const std::string token = rawLogin(url, id, false);
    ASSERT_FALSE(token.empty()) << "the account is found";
    EXPECT_EQ(rawRequest(url, "GET", "/v1/user-data", "Bearer " + token, "").body["data"]["ptの所持数"], "31");
    server::SqliteStorage storage(environment.storageLocation(), 1);
    // The last argument is false, so this only looks and creates nothing. As the plain digest no
    // longer finds anyone, the lookup after it can only succeed through the keyed hash.
    EXPECT_FALSE(storage.findPlayer({server::Sha256::hex(id), server::Sha256::hex(id)}, false)) << "the plain digest is gone";
    EXPECT_TRUE(storage.findPlayer(environment.digestsOf(id), false));
}

// The test cluster asks for a password, and the environment passes it in --db.
TEST(ServerPrivacy, ADatabasePasswordOnTheCommandLineIsBlankedInTheArgumentsOthersCanRead) {
    BackendEnvironment environment(Target::HttpPostgres);
    const std::string address = environment.storageLocation();
    // A span is a position and a length within the address, which lets the test cut out the
    // password without knowing it.
    const auto spans = server::passwordSpans(address);
    ASSERT_EQ(spans.size(), 1u) << "the test cluster's address carries a password";
    const std::string password = address.substr(spans.front().from, spans.front().length);
    std::string shown = address;
    // One star for each character keeps the argument's length: a password of six characters
    // becomes six stars.
    shown.replace(spans.front().from, spans.front().length, password.size(), '*');

    // Linux lists a process's arguments here with a null byte after each. Searching with those
    // bytes included requires the address to be a complete argument directly after --db, not just
    // a part of one.
    const std::string arguments = contents("/proc/" + std::to_string(environment.server().pid()) + "/cmdline");
    EXPECT_EQ(arguments.find(password), std::string::npos) << "ps shows the password";
    EXPECT_NE(arguments.find(std::string("--db") + '\0' + shown + '\0'), std::string::npos) << arguments;
    // It still connects with it.
    EXPECT_FALSE(rawLogin(environment.server().url(), "pwplayer1", true).empty());
    const std::string log = contents(environment.serverLog());
    // The log tells the operator about the password on the command line, but must not repeat it.
    EXPECT_NE(log.find("the database password was given in --db on the command line"), std::string::npos) << log;
    EXPECT_EQ(log.find(password), std::string::npos);
}

}  // namespace
}  // namespace backend_test
