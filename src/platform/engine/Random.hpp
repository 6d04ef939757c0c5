#pragma once
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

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

    // The generator's whole state as text, so a replay goes on from exactly this draw.
    std::string state() const {
        std::ostringstream out;
        out << gen_;
        return out.str();
    }
    // False (and the generator unchanged) when the text is not such a state.
    bool restore(const std::string& state) {
        std::istringstream in(state);
        std::mt19937_64 g;
        if (!(in >> g)) return false;
        gen_ = g;
        return true;
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
