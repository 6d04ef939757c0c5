/*
 * Builds a WAV file in memory by giving libsndfile callbacks that act on a growing byte vector
 * instead of a disk file. The callbacks share one position, which reads, writes and seeks move.
 * The bytes are complete only after the sound is closed, so they are taken after that.
 */
#include "tools/assetgen/WavEncoder.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include <sndfile.h>

namespace assetgen {

namespace {

// A file in memory for libsndfile, which seeks back to finish the header.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    sf_count_t at = 0;

    static MemoryFile& of(void* self) { return *static_cast<MemoryFile*>(self); }
    static sf_count_t length(void* self) { return static_cast<sf_count_t>(of(self).bytes.size()); }
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        MemoryFile& f = of(self);
        // Any other whence counts from the start. The position cannot go below zero but may lie
        // past the end.
        const sf_count_t base = whence == SEEK_CUR ? f.at : whence == SEEK_END ? length(self) : 0;
        f.at = std::max<sf_count_t>(0, base + offset);
        return f.at;
    }
    static sf_count_t read(void* to, sf_count_t count, void* self) {
        MemoryFile& f = of(self);
        // A position past the end gives a negative remainder, which the clamp turns into a read of
        // 0 bytes.
        const sf_count_t n = std::clamp<sf_count_t>(length(self) - f.at, 0, count);
        std::memcpy(to, f.bytes.data() + f.at, static_cast<size_t>(n));
        f.at += n;
        return n;
    }
    static sf_count_t write(const void* from, sf_count_t count, void* self) {
        MemoryFile& f = of(self);
        // Grows only when the write passes the end, so rewriting the header leaves the audio after
        // it in place.
        if (f.at + count > length(self)) f.bytes.resize(static_cast<size_t>(f.at + count));
        std::memcpy(f.bytes.data() + f.at, from, static_cast<size_t>(count));
        f.at += count;
        return count;
    }
    static sf_count_t tell(void* self) { return of(self).at; }
};

}  // namespace

std::vector<std::uint8_t> WavEncoder::encode(const std::vector<float>& samples, int sampleRate) {
    // The struct takes its callbacks by position: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{MemoryFile::length, MemoryFile::seek, MemoryFile::read, MemoryFile::write, MemoryFile::tell};
    SF_INFO format{};
    format.samplerate = sampleRate;
    format.channels = 1;
    format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    MemoryFile file;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &format, &file);
    // With no handle to ask, the null argument fetches the error of the failed open.
    if (!sound) throw std::runtime_error(std::string("libsndfile cannot write a WAV: ") + sf_strerror(nullptr));
    // Loud peaks stop at full scale instead of wrapping round.
    sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto count = static_cast<sf_count_t>(samples.size());
    const bool complete = sf_write_float(sound, samples.data(), count) == count;
    // Closing completes the header through the callbacks, and doing it before the check frees the
    // handle on failure too.
    sf_close(sound);
    if (!complete) throw std::runtime_error("libsndfile wrote only part of a WAV");
    return std::move(file.bytes);
}

}  // namespace assetgen
