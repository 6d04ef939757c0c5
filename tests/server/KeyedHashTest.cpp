/*
 * Checks keyed hashing against known HMAC-SHA256 tags, and how the server's secret is kept on
 * disk. The first load makes the key file and later loads read it back, while a file with the
 * wrong permissions or size is refused by an exception. Each secret test works in its own
 * temporary folder, which the fixture removes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "server/api/KeyedHash.hpp"
#include "server/api/ServerSecret.hpp"

namespace {

// RFC 4231 test cases 1, 2 and 6 (a key longer than the block).
TEST(KeyedHash, MatchesKnownHmacSha256Tags) {
    EXPECT_EQ(server::KeyedHash(std::string(20, '\x0b')).hex("Hi There"),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(server::KeyedHash("Jefe").hex("what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // HMAC first hashes a key longer than SHA-256's 64-byte block. This one has 131 bytes and
    // takes that path; the two above are only padded.
    EXPECT_EQ(server::KeyedHash(std::string(131, '\xaa')).hex("Test Using Larger Than Block-Size Key - Hash Key First"),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

class ServerSecretTest : public testing::Test {
protected:
    ServerSecretTest() {
        // mkdtemp replaces the X's in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "secret-test.XXXXXX").string();
        directory_ = mkdtemp(pattern.data());
    }
    ~ServerSecretTest() override { std::filesystem::remove_all(directory_); }
    std::filesystem::path directory_;
};

TEST_F(ServerSecretTest, TheFirstStartMakesAnOwnerOnlyFileLaterStartsReadTheSameKey) {
    // The folder "deeper" does not exist yet, so the load has to make it too.
    const auto file = directory_ / "deeper" / "server.secret";
    const std::string first = server::ServerSecret::loadOrCreate(file);
    EXPECT_EQ(first.size(), 32u);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(server::ServerSecret::loadOrCreate(file), first);
    EXPECT_NE(server::ServerSecret::loadOrCreate(directory_ / "other.secret"), first);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
        << "no draft file is left behind";
}

TEST_F(ServerSecretTest, AFileOthersMayReadOrOfTheWrongSizeIsRefused) {
    const auto open = directory_ / "open.secret";
    server::ServerSecret::loadOrCreate(open);
    // The size is still right, so only the added read bit can cause the refusal.
    std::filesystem::permissions(open, std::filesystem::perms::group_read, std::filesystem::perm_options::add);
    EXPECT_THROW(server::ServerSecret::loadOrCreate(open), std::runtime_error);

    const auto shortFile = directory_ / "short.secret";
    std::ofstream(shortFile) << "tooshort";
    // Owner-only, so that the eight bytes are what is refused and not the permissions.
    std::filesystem::permissions(shortFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_THROW(server::ServerSecret::loadOrCreate(shortFile), std::runtime_error);
}

}  // namespace
