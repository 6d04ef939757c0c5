/*
 * Decodes a WAV file with the plain 44-byte header by checking its fields at fixed offsets, then
 * copying the samples out. Numbers and tags are read through two bounds-checked helpers, so a
 * truncated header ends in an exception or a failed match. The samples are copied only after the
 * sizes have been matched against the file.
 */
#include "assets/WavReader.hpp"

#include <cstring>
#include <stdexcept>

namespace assetgen_testing {

namespace {

// Builds the value from the highest byte down, so 44 AC 00 00 gives 0xAC44 = 44100. At most four
// bytes fit the result.
std::uint32_t little(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
    if (at + static_cast<size_t>(bytes) > b.size()) throw std::runtime_error("WAV ends inside a number");
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// A tag that would run past the end counts as absent.
bool tagAt(const std::vector<std::uint8_t>& b, size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(&b[at], tag, 4) == 0;
}

}  // namespace

WavReader::Sound WavReader::decode(const std::vector<std::uint8_t>& file) {
    if (!tagAt(file, 0, "RIFF") || !tagAt(file, 8, "WAVE")) throw std::runtime_error("not a RIFF WAVE file");
    // RIFF counts what follows its first 8 bytes. The subtraction cannot wrap, because finding
    // "WAVE" proved at least 12 bytes.
    if (little(file, 4, 4) != file.size() - 8) throw std::runtime_error("RIFF size does not match the file");
    if (!tagAt(file, 12, "fmt ") || little(file, 16, 4) != 16 || little(file, 20, 2) != 1) throw std::runtime_error("not plain PCM");
    Sound sound;
    sound.channels = static_cast<int>(little(file, 22, 2));
    sound.sampleRate = static_cast<int>(little(file, 24, 4));
    sound.bitsPerSample = static_cast<int>(little(file, 34, 2));
    const std::uint32_t blockAlign = little(file, 32, 2);
    // Mono 16-bit sound at 44100 has blocks of 1 * 16 / 8 = 2 bytes and a byte rate of 88200.
    if (little(file, 28, 4) != sound.sampleRate * blockAlign || blockAlign != static_cast<std::uint32_t>(sound.channels * sound.bitsPerSample / 8))
        throw std::runtime_error("byte rate or block size disagree with the format");
    if (!tagAt(file, 36, "data")) throw std::runtime_error("no data chunk after the format");
    const std::uint32_t bytes = little(file, 40, 4);
    // The sum is made in size_t so that a huge chunk size cannot wrap in 32 bits. The copy below
    // relies on this match.
    if (44 + static_cast<size_t>(bytes) != file.size() || sound.bitsPerSample != 16) throw std::runtime_error("data size does not match the file");
    sound.samples.resize(bytes / 2);
    std::memcpy(sound.samples.data(), &file[44], bytes / 2 * 2);  // the file and this machine are little-endian
    return sound;
}

}  // namespace assetgen_testing
