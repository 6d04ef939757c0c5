/*
 * Loads the 32-byte secret from its file, creating the file first when there is none. The secret
 * is read back from the file even just after creation, so a server that lost the race to create it
 * still gets the winner's bytes. Later starts find the file and go straight to the same permission
 * and length checks.
 */
#include "server/api/ServerSecret.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "server/api/SecureRandom.hpp"

namespace server {
namespace {

constexpr std::size_t kSecretBytes = 32;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error("secret file " + file.string() + ": " + what);
}

std::string readSecret(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) fail(file, std::string("cannot be opened: ") + std::strerror(errno));
    struct stat info {};
    if (fstat(fd, &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        close(fd);
        fail(file, "others may read it; allow only its owner (chmod 600)");
    }
    // One byte more than needed is asked for, so a longer file yields 33 and is refused too.
    std::string secret(kSecretBytes + 1, '\0');
    const ssize_t got = read(fd, secret.data(), secret.size());
    close(fd);
    if (got != static_cast<ssize_t>(kSecretBytes)) fail(file, "does not hold a secret of 32 bytes");
    secret.resize(kSecretBytes);
    return secret;
}

// Written whole into a file of its own and linked into place, so that servers starting at once
// all end up with the one secret that won.
void createSecret(const std::filesystem::path& file) {
    std::error_code ec;
    // The error is not looked at: without the directory, mkostemp fails just below and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string draft = file.string() + ".XXXXXX";
    const int fd = mkostemp(draft.data(), O_CLOEXEC);
    if (fd < 0) fail(file, std::string("cannot be created: ") + std::strerror(errno));
    const std::string secret = SecureRandom::bytes(kSecretBytes);
    // Synced before it is linked, so the final name does not appear ahead of the bytes.
    const bool written = fchmod(fd, 0600) == 0 && write(fd, secret.data(), secret.size()) == ssize_t(secret.size()) &&
                         fsync(fd) == 0;
    close(fd);
    // link does not replace an existing file; EEXIST means another server placed its secret first,
    // which is as good.
    const bool placed = written && (link(draft.c_str(), file.c_str()) == 0 || errno == EEXIST);
    // Saved before unlink, which may change errno.
    const int linkError = errno;
    unlink(draft.c_str());
    if (!placed) fail(file, std::string("cannot be written: ") + std::strerror(linkError));
}

}  // namespace

std::string ServerSecret::loadOrCreate(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) createSecret(file);
    return readSecret(file);
}

}  // namespace server
