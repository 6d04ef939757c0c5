/*
 * Decodes as much of the file as each call asks for and doubles every sample into stereo. The read
 * position lives in file_ between calls, and once ended_ is set each later fill is silence.
 */
#include "platform/sdl/SongStream.hpp"

#include <cstdint>
#include <cstring>

namespace engine {

std::unique_ptr<SongStream> SongStream::open(const std::filesystem::path& file, bool loop) {
    std::unique_ptr<SongStream> song(new SongStream(loop));
    if (ov_fopen(file.c_str(), &song->file_) != 0) return nullptr;
    const vorbis_info* info = ov_info(&song->file_, -1);
    if (!info || info->channels != 1) {
        ov_clear(&song->file_);
        return nullptr;
    }
    return song;
}

SongStream::~SongStream() { ov_clear(&file_); }

void SongStream::fill(void* stream, int bytes) {
    auto* out = static_cast<std::int16_t*>(stream);
    // A stereo frame takes 4 bytes and its mono sample 2, so 4096 bytes are 1024 frames, decoded
    // into 2048 bytes.
    const std::size_t frames = static_cast<std::size_t>(bytes) / 4;
    mono_.resize(frames * 2);
    std::size_t got = 0;
    // Guards against a song with no samples: a second end straight after a rewind stops the loop
    // instead of seeking forever.
    bool justRewound = false;
    while (got < frames && !ended_) {
        int section = 0;
        const long n = ov_read(&file_, mono_.data() + got * 2, static_cast<int>((frames - got) * 2), 0, 2, 1, &section);
        if (n > 0) {
            got += static_cast<std::size_t>(n) / 2;
            justRewound = false;
        } else if (n == 0 && loop_ && !justRewound && ov_pcm_seek(&file_, 0) == 0) {
            justRewound = true;  // round to the start, sample for sample
        } else {
            ended_ = true;  // the end, or a damaged page: silence from here
        }
    }
    std::memset(mono_.data() + got * 2, 0, (frames - got) * 2);
    const auto* samples = reinterpret_cast<const std::int16_t*>(mono_.data());
    for (std::size_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = samples[i];
}

}  // namespace engine
