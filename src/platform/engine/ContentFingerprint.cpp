/*
 * Hashes a folder by mixing each regular file's relative path and then its bytes into one 64-bit
 * value, returned as hex.
 */
#include "platform/engine/ContentFingerprint.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace engine {
namespace {

void mix(std::uint64_t& h, const std::string& bytes) {
    for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0xffu) * 1099511628211ull;  // a separator, so "ab"+"c" differs from "a"+"bc"
}

}  // namespace

std::string ContentFingerprint::of(const std::filesystem::path& contentDir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir))
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), contentDir));
    // The iteration order of a directory is unspecified, so without sorting the same files could
    // give different hashes.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& file : files) {
        std::ifstream in(contentDir / file, std::ios::binary);
        // The generic form has forward slashes on every platform, so a path hashes alike on
        // Windows and elsewhere.
        mix(h, file.generic_string());
        mix(h, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::ostringstream out;
    out << std::hex << h;
    return out.str();
}

}  // namespace engine
