/*
 * Decodes the one kind of PNG the tests need, 8-bit RGBA without interlace, and throws on a file
 * that breaks the format. It walks the chunks and checks each CRC, joins the IDAT data, inflates
 * it in one go and then undoes the row filters from top to bottom.
 */
#include "assets/PngReader.hpp"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace assetgen_testing {

namespace {

std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("PNG ends inside a number");
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a 10, b 20, c 15 the
// estimate is 15, the distances are 5, 5 and 0, and c is returned.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

PngReader::Picture PngReader::decode(const std::vector<std::uint8_t>& file) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) throw std::runtime_error("no PNG signature");
    Picture picture;
    std::vector<std::uint8_t> packed;
    bool ended = false;
    for (size_t at = 8; at < file.size();) {
        const std::uint32_t length = bigEndian(file, at);
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC. This check comes first
        // because the reads below rely on it.
        if (at + 12 + length > file.size()) throw std::runtime_error("chunk runs past the end");
        const std::string type(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8);
        const std::uint8_t* data = &file[at + 8];
        // The CRC covers type and data but not the length.
        const uLong crc = crc32(0L, &file[at + 4], 4 + length);
        if (crc != bigEndian(file, at + 8 + length)) throw std::runtime_error("bad CRC in chunk " + type);
        if (type == "IHDR") {
            // Must precede the reads of data[8] to data[12].
            if (length != 13) throw std::runtime_error("IHDR has the wrong size");
            picture.width = static_cast<int>(bigEndian(file, at + 8));
            picture.height = static_cast<int>(bigEndian(file, at + 12));
            if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                throw std::runtime_error("not 8-bit RGBA without interlace");
        } else if (type == "IDAT") {
            // The compressed stream may be split over several IDAT chunks, so the pieces are
            // joined before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    // Without an IHDR the size stays unset, and a size above the int range turns negative; both
    // stop here.
    if (!ended || picture.width <= 0 || picture.height <= 0) throw std::runtime_error("missing IHDR or IEND");

    const size_t stride = static_cast<size_t>(picture.width) * 4;
    // Each row has one filter byte before its pixels: a 3 x 7 picture needs (12 + 1) * 7 = 91
    // bytes.
    std::vector<std::uint8_t> raw((stride + 1) * picture.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || rawSize != raw.size())
        throw std::runtime_error("image data does not inflate to the picture size");

    picture.rgba.assign(stride * picture.height, 0);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* row = &picture.rgba[y * stride];
        const std::uint8_t* up = y > 0 ? &picture.rgba[(y - 1) * stride] : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // Left, above and above-left of the same channel, 4 bytes apart, taken from rows
            // already decoded. Neighbours outside the picture count as 0.
            const int a = i >= 4 ? row[i - 4] : 0, b = up ? up[i] : 0, c = (up && i >= 4) ? up[i - 4] : 0;
            int predictor = 0;
            switch (filter) {
                case 0: break;
                case 1: predictor = a; break;
                case 2: predictor = b; break;
                case 3: predictor = (a + b) / 2; break;
                case 4: predictor = paeth(a, b, c); break;
                default: throw std::runtime_error("unknown row filter " + std::to_string(filter));
            }
            // The sum wraps at 256, as the format requires: 250 + 10 gives 4.
            row[i] = static_cast<std::uint8_t>(in[i] + predictor);
        }
    }
    return picture;
}

}  // namespace assetgen_testing
