#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include <vorbis/vorbisfile.h>

namespace engine {

// A song played from its Ogg Vorbis file as it sounds, a little at a time, instead of being held
// decoded in memory: a mixer channel plays silence and this fills it in. Mono songs are heard on
// both sides of the 16-bit stereo output; the channel's volume, panning and pause act on it as
// on any sound.
class SongStream {
public:
    // nullptr when the file is not a readable mono Ogg Vorbis file.
    static std::unique_ptr<SongStream> open(const std::filesystem::path& file, bool loop);
    ~SongStream();
    SongStream(const SongStream&) = delete;
    SongStream& operator=(const SongStream&) = delete;

    // Makes the channel's next `bytes` of 16-bit stereo frames the song's.
    void fill(void* stream, int bytes);

private:
    SongStream(bool loop) : loop_(loop) {}

    OggVorbis_File file_{};
    bool loop_;
    bool ended_ = false;
    std::vector<char> mono_;
};

}  // namespace engine
