/*
 * Finds the pairs of colliders that overlap without testing each against all others. findPairs
 * sets the cell size, files the proxies into hashed cells and collects pairs, first among those in
 * cells, then for the few too large for them. The stages share member arrays that hold indices
 * into the same proxies vector, so they must run in that order on one unchanged vector. The arrays
 * are refilled on each run and keep their storage between runs.
 */
#include "platform/engine/TriggerGrid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

// A collider more cells wide than this is tried against every other one instead of filling cells.
constexpr int kMaxCellsAcross = 8;
// Cell numbers stay in a range where they cannot overflow, wherever a shape is; shapes beyond it
// share the border cells and are still told apart by their exact test.
constexpr float kCellLimit = 1 << 20;
// Keeps the division in chooseCellSize finite when the middle collider has no extent.
constexpr float kSmallestCell = 1e-3f;
constexpr int kLayers = 16;

// The number of the lowest set bit. A category of 0 counts 16 zero bits, which the mask turns into
// layer 0, so the result always fits layerStarts_.
int layerOf(const TriggerProxy& p) { return std::countr_zero(p.category) & (kLayers - 1); }

std::int32_t clampedCell(float v) {
    if (!(v > -kCellLimit)) v = -kCellLimit;  // also catches NaN
    if (!(v < kCellLimit)) v = kCellLimit;
    // Floor, not plain truncation, which would put -0.5 and 0.5 both in cell 0.
    return static_cast<std::int32_t>(std::floor(v));
}

}  // namespace

// The cell is as wide as the median collider, so a few huge ones do not stretch it: extents 1, 1,
// 2 and 50 give 2. Extents that are not finite are left out, as NaN would break the ordering
// nth_element needs.
void TriggerGrid::chooseCellSize(const std::vector<TriggerProxy>& proxies) {
    extents_.clear();
    for (const auto& p : proxies)
        if (const float e = std::max(p.bounds.maxX - p.bounds.minX, p.bounds.maxY - p.bounds.minY); std::isfinite(e))
            extents_.push_back(e);
    float cell = 1;
    if (!extents_.empty()) {
        auto middle = extents_.begin() + static_cast<std::ptrdiff_t>(extents_.size() / 2);
        std::nth_element(extents_.begin(), middle, extents_.end());
        cell = std::max(*middle, kSmallestCell);
    }
    inverseCell_ = 1 / cell;
}

TriggerGrid::Cell TriggerGrid::cellOf(float x, float y) const {
    return {clampedCell(x * inverseCell_), clampedCell(y * inverseCell_)};
}

// Unsigned products wrap without undefined behaviour. The shift folds the high bits into the low
// ones, which are all that the mask keeps.
std::uint32_t TriggerGrid::bucketOf(Cell c) const {
    const auto h = static_cast<std::uint32_t>(c.x) * 73856093u ^ static_cast<std::uint32_t>(c.y) * 19349663u;
    return (h ^ (h >> 16)) & bucketMask_;
}

void TriggerGrid::fillBuckets(const std::vector<TriggerProxy>& proxies) {
    // Entries go in by layer and the bucket sort keeps that order, so each bucket holds its layers
    // in runs and only runs of layers that touch are ever paired.
    layerStarts_.assign(kLayers + 1, 0);
    // A counting sort: counts go one slot up, so the running sum turns them into starts. Two
    // proxies on layer 0 and three on layer 1 give starts 0 and 2. Placing the proxies then moves
    // each start to its layer's end.
    for (const auto& p : proxies) ++layerStarts_[layerOf(p) + 1];
    for (int l = 0; l < kLayers; ++l) layerStarts_[l + 1] += layerStarts_[l];
    byLayer_.resize(proxies.size());
    for (std::uint32_t i = 0; i < proxies.size(); ++i) byLayer_[layerStarts_[layerOf(proxies[i])]++] = i;
    entries_.clear();
    large_.clear();
    firstCells_.resize(proxies.size());
    isLarge_.assign(proxies.size(), false);
    for (const std::uint32_t i : byLayer_) {
        const Bounds& b = proxies[i].bounds;
        const Cell lo = cellOf(b.minX, b.minY);
        const Cell hi = cellOf(b.maxX, b.maxY);
        firstCells_[i] = lo;
        // A difference of 7 spans eight cells and is still filed; 8 spans nine and makes the
        // collider large. A filed proxy thus adds at most 64 entries.
        if (static_cast<std::int64_t>(hi.x) - lo.x >= kMaxCellsAcross ||
            static_cast<std::int64_t>(hi.y) - lo.y >= kMaxCellsAcross) {
            large_.push_back(i);
            isLarge_[i] = true;
            continue;
        }
        for (std::int32_t y = lo.y; y <= hi.y; ++y)
            for (std::int32_t x = lo.x; x <= hi.x; ++x) entries_.push_back({{x, y}, 0, i});
    }
    // A power of two, so that buckets - 1 works as a bit mask: 100 entries get 128 buckets.
    const auto buckets = std::bit_ceil(std::max<std::size_t>(entries_.size(), 16));
    bucketMask_ = static_cast<std::uint32_t>(buckets - 1);
    bucketStarts_.assign(buckets + 1, 0);
    for (auto& e : entries_) ++bucketStarts_[(e.bucket = bucketOf(e.cell)) + 1];
    for (std::size_t b = 0; b < buckets; ++b) bucketStarts_[b + 1] += bucketStarts_[b];
    sorted_.resize(entries_.size());
    // A copy serves as write positions, because pairsInBuckets still needs the starts themselves.
    filled_.assign(bucketStarts_.begin(), bucketStarts_.end() - 1);
    for (const auto& e : entries_) sorted_[filled_[e.bucket]++] = e;
}

void TriggerGrid::pairsBetween(const std::vector<TriggerProxy>& proxies, std::uint32_t begin, std::uint32_t end,
                               std::uint32_t otherBegin, std::uint32_t otherEnd, std::vector<Pair>& out) const {
    for (std::uint32_t i = begin; i < end; ++i) {
        const Entry& e = sorted_[i];
        const TriggerProxy& p = proxies[e.proxy];
        // When both ranges are the same run, starting past i keeps an entry from meeting itself
        // and a pair from coming up twice.
        for (std::uint32_t j = std::max(otherBegin, i + 1); j < otherEnd; ++j) {
            const Entry& f = sorted_[j];
            if (e.cell.x != f.cell.x || e.cell.y != f.cell.y) continue;  // another cell in the same bucket
            const TriggerProxy& q = proxies[f.proxy];
            if (p.body == q.body || !p.bounds.overlaps(q.bounds)) continue;
            // Two shapes sharing several cells are paired only in the cell where their overlap begins.
            const Cell a = firstCells_[e.proxy], c = firstCells_[f.proxy];
            // If one shape starts in cell (0, 0), the other in (1, 0), and they share (1, 0) and
            // (1, 1), only (1, 0) matches the larger x and larger y.
            if (std::max(a.x, c.x) != e.cell.x || std::max(a.y, c.y) != e.cell.y) continue;
            if (!p.shape.overlaps(q.shape)) continue;
            // Entries are ordered by layer, not by index, so the lower index has to be put first
            // here.
            out.push_back(std::minmax(e.proxy, f.proxy));
        }
    }
}

void TriggerGrid::pairsInBuckets(const std::vector<TriggerProxy>& proxies, std::vector<Pair>& out) const {
    for (std::size_t b = 0; b + 1 < bucketStarts_.size(); ++b) {
        const std::uint32_t end = bucketStarts_[b + 1];
        for (std::uint32_t run = bucketStarts_[b]; run < end;) {
            const TriggerProxy& first = proxies[sorted_[run].proxy];
            std::uint32_t runEnd = run + 1;
            while (runEnd < end && proxies[sorted_[runEnd].proxy].category == first.category) ++runEnd;
            // Starts at the run itself, so a layer is also tried against itself.
            for (std::uint32_t other = run; other < end;) {
                const TriggerProxy& second = proxies[sorted_[other].proxy];
                std::uint32_t otherEnd = other + 1;
                while (otherEnd < end && proxies[sorted_[otherEnd].proxy].category == second.category) ++otherEnd;
                // One test of the first proxies stands for both whole runs, which relies on
                // proxies of the same category having the same mask.
                if (first.layersMeet(second)) pairsBetween(proxies, run, runEnd, other, otherEnd, out);
                other = otherEnd;
            }
            run = runEnd;
        }
    }
}

void TriggerGrid::pairsOfLarge(const std::vector<TriggerProxy>& proxies, std::vector<Pair>& out) const {
    for (const std::uint32_t l : large_) {
        const TriggerProxy& p = proxies[l];
        for (std::uint32_t i = 0; i < proxies.size(); ++i) {
            // Two large ones meet twice in these loops; the pair is kept when l is the lower. Of 3
            // and 7, l = 3 reports it and l = 7 skips it. Large ones have no cell entries, so
            // pairsInBuckets cannot report them as well.
            if (i == l || (isLarge_[i] && i < l)) continue;
            const TriggerProxy& q = proxies[i];
            if (p.mayTouch(q) && p.bounds.overlaps(q.bounds) && p.shape.overlaps(q.shape)) out.push_back(std::minmax(l, i));
        }
    }
}

void TriggerGrid::findPairs(const std::vector<TriggerProxy>& proxies, std::vector<Pair>& out) {
    out.clear();
    chooseCellSize(proxies);
    fillBuckets(proxies);
    pairsInBuckets(proxies, out);
    pairsOfLarge(proxies, out);
}

}  // namespace engine
