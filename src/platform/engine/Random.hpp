#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seeded source of game randomness; a headless run with the same seed repeats exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // Integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return minInclusive + static_cast<int>(gen_() % static_cast<std::uint64_t>(maxExclusive - minInclusive));
    }
    // Float in [min, max].
    float range(float min, float max) {
        const double u = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
        return static_cast<float>(min + (max - min) * u);
    }
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
