#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/TriggerProxy.hpp"

namespace engine {

// The broad phase for triggers: a hashed uniform grid with cells about one collider across, so
// nothing limits where things may be. Colliders many cells wide are tried against all the others.
class TriggerGrid {
public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;
    // Every pair of proxies that may touch and do, as indices with the lower first, each once.
    void findPairs(const std::vector<TriggerProxy>& proxies, std::vector<Pair>& out);

private:
    struct Cell {
        std::int32_t x, y;
    };
    struct Entry {
        Cell cell;
        std::uint32_t bucket;
        std::uint32_t proxy;
    };
    void chooseCellSize(const std::vector<TriggerProxy>& proxies);
    Cell cellOf(float x, float y) const;
    std::uint32_t bucketOf(Cell c) const;
    void fillBuckets(const std::vector<TriggerProxy>& proxies);
    void pairsInBuckets(const std::vector<TriggerProxy>& proxies, std::vector<Pair>& out) const;
    void pairsBetween(const std::vector<TriggerProxy>& proxies, std::uint32_t begin, std::uint32_t end,
                      std::uint32_t otherBegin, std::uint32_t otherEnd, std::vector<Pair>& out) const;
    void pairsOfLarge(const std::vector<TriggerProxy>& proxies, std::vector<Pair>& out) const;

    float inverseCell_ = 1;
    std::uint32_t bucketMask_ = 0;
    std::vector<float> extents_;
    std::vector<Cell> firstCells_;  // each proxy's lowest cell, which decides where a pair is found
    std::vector<std::uint32_t> byLayer_;  // proxies in the order of their layers
    std::vector<std::uint32_t> layerStarts_;
    std::vector<Entry> entries_;
    std::vector<Entry> sorted_;
    std::vector<std::uint32_t> bucketStarts_;
    std::vector<std::uint32_t> filled_;
    std::vector<std::uint32_t> large_;
    std::vector<bool> isLarge_;
};

}  // namespace engine
