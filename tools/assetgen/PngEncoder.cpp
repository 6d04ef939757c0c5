#include "tools/assetgen/PngEncoder.hpp"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace assetgen {

namespace {

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

int paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc) return left;
    return pb <= pc ? up : upLeft;
}

}  // namespace

std::vector<std::uint8_t> PngEncoder::encode(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("PNG encoder: pixel buffer does not match the picture size");

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    appendChunk(out, "IHDR", header);

    const std::vector<std::uint8_t> filtered = filterRows(width, height, rgba);
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 6) != Z_OK)
        throw std::runtime_error("PNG encoder: zlib could not compress the picture");
    packed.resize(packedSize);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", {});
    return out;
}

// Each row gets the filter whose output has the smallest sum of magnitudes, the usual heuristic.
std::vector<std::uint8_t> PngEncoder::filterRows(int width, int height, const std::vector<std::uint8_t>& rgba) {
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> out;
    out.reserve((stride + 1) * height);
    std::vector<std::uint8_t> candidate(stride), best(stride);
    const std::vector<std::uint8_t> zeroRow(stride, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &rgba[y * stride];
        const std::uint8_t* up = y > 0 ? &rgba[(y - 1) * stride] : zeroRow.data();
        long bestScore = -1;
        std::uint8_t bestType = 0;
        for (std::uint8_t type = 0; type <= 4; ++type) {
            long score = 0;
            for (size_t i = 0; i < stride; ++i) {
                const int left = i >= 4 ? row[i - 4] : 0;
                const int upLeft = i >= 4 ? up[i - 4] : 0;
                int predictor = 0;
                switch (type) {
                    case 1: predictor = left; break;
                    case 2: predictor = up[i]; break;
                    case 3: predictor = (left + up[i]) / 2; break;
                    case 4: predictor = paeth(left, up[i], upLeft); break;
                    default: break;
                }
                candidate[i] = static_cast<std::uint8_t>(row[i] - predictor);
                score += static_cast<std::int8_t>(candidate[i]) < 0 ? -static_cast<std::int8_t>(candidate[i])
                                                                   : candidate[i];
            }
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                best.swap(candidate);
            }
        }
        out.push_back(bestType);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

void PngEncoder::appendChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, &out[typeStart], static_cast<uInt>(4 + data.size()));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace assetgen
