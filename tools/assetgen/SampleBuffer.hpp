#pragma once
#include <cstddef>
#include <vector>

namespace assetgen {

// Mono float samples. A circular buffer is one loop of music: what a note plays past the end is
// mixed into the start, so the loop joins itself exactly.
class SampleBuffer {
public:
    static constexpr int kSampleRate = 44100;

    SampleBuffer(size_t length, bool circular) : samples_(length, 0.0f), circular_(circular) {}

    void add(long index, float value) {
        const long n = static_cast<long>(samples_.size());
        if (circular_) index = ((index % n) + n) % n;
        else if (index < 0 || index >= n) return;
        samples_[static_cast<size_t>(index)] += value;
    }
    size_t size() const { return samples_.size(); }
    bool circular() const { return circular_; }
    const std::vector<float>& samples() const { return samples_; }
    // Scales so that the loudest sample reaches peak (a silent buffer stays silent).
    void normalize(float peak);

private:
    std::vector<float> samples_;
    bool circular_;
};

}  // namespace assetgen
