/*
 * Decodes an Ogg Vorbis file held in memory by giving libvorbisfile read, seek and tell callbacks
 * over a cursor into the bytes. The decoder pulls data through those callbacks, and decode()
 * collects the samples block by block until the stream ends.
 */
#include "assets/OggReader.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <vorbis/vorbisfile.h>

namespace assetgen_testing {

namespace {

struct Cursor {
    // A reference, not a copy: the bytes must outlive the cursor.
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

size_t readFrom(void* to, size_t size, size_t count, void* source) {
    auto& c = *static_cast<Cursor*>(source);
    // Follows fread: near the end it copies what is left, and at the end it returns 0, which the
    // library takes as end of file.
    const std::size_t n = std::min(size * count, c.bytes.size() - c.at);
    std::memcpy(to, c.bytes.data() + c.at, n);
    c.at += n;
    return size ? n / size : 0;
}

int seekIn(void* source, ogg_int64_t offset, int whence) {
    auto& c = *static_cast<Cursor*>(source);
    const auto base = static_cast<ogg_int64_t>(whence == SEEK_CUR ? c.at : whence == SEEK_END ? c.bytes.size() : 0);
    // The end itself is a valid position, since the library seeks there and asks tell for the
    // length.
    if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(c.bytes.size())) return -1;
    c.at = static_cast<std::size_t>(base + offset);
    return 0;
}

long tellIn(void* source) { return static_cast<long>(static_cast<Cursor*>(source)->at); }

}  // namespace

WavReader::Sound OggReader::decode(const std::vector<std::uint8_t>& file) {
    Cursor cursor{file};
    OggVorbis_File ogg;
    // No close callback is given, because the cursor lives on this stack frame.
    if (ov_open_callbacks(&cursor, &ogg, nullptr, 0, {readFrom, seekIn, nullptr, tellIn}) != 0)
        throw std::runtime_error("not an Ogg Vorbis file");
    const vorbis_info* info = ov_info(&ogg, -1);
    WavReader::Sound sound{info->channels, static_cast<int>(info->rate), 16, {}};
    std::vector<char> block(8192);
    for (;;) {
        int section = 0;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. The call returns
        // bytes, often fewer than the block holds.
        const long got = ov_read(&ogg, block.data(), static_cast<int>(block.size()), 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            // The C struct has no destructor, so it must be cleared before throwing too.
            ov_clear(&ogg);
            throw std::runtime_error("damaged Ogg Vorbis data");
        }
        const std::size_t had = sound.samples.size();
        sound.samples.resize(had + static_cast<std::size_t>(got) / 2);
        std::memcpy(sound.samples.data() + had, block.data(), static_cast<std::size_t>(got) / 2 * 2);
    }
    ov_clear(&ogg);
    return sound;
}

}  // namespace assetgen_testing
