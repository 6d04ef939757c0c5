#include "tools/assetgen/WavEncoder.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {

// Little-endian writer into a buffer sized up front.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void number(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out_[at_++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void tag(const char* fourCharacters) {
        std::memcpy(&out_[at_], fourCharacters, 4);
        at_ += 4;
    }

private:
    std::vector<std::uint8_t>& out_;
    size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> WavEncoder::encode(const std::vector<float>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + static_cast<size_t>(dataBytes));
    ByteWriter w(out);
    w.tag("RIFF");
    w.number(36 + dataBytes, 4);
    w.tag("WAVE");
    w.tag("fmt ");
    w.number(16, 4);
    w.number(1, 2);  // PCM
    w.number(1, 2);  // mono
    w.number(static_cast<std::uint32_t>(sampleRate), 4);
    w.number(static_cast<std::uint32_t>(sampleRate * 2), 4);
    w.number(2, 2);   // bytes per frame
    w.number(16, 2);  // bits per sample
    w.tag("data");
    w.number(dataBytes, 4);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        w.number(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))), 2);
    }
    return out;
}

}  // namespace assetgen
