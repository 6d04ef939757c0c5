#pragma once
#include <cstdint>

namespace assetgen {

// A small seeded generator (splitmix64) so that every build draws the same scatter and noise.
class DeterministicRandom {
public:
    explicit DeterministicRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high).
    float range(float low, float high) { return low + (high - low) * static_cast<float>(next() >> 40) / 16777216.0f; }

private:
    std::uint64_t state_;
};

}  // namespace assetgen
