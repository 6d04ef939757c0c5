/*
 * Encodes RGBA pixels into a PNG held in memory. encode() checks the size, points libpng at the
 * pixel rows and owns its structs; write() runs the libpng calls in their required order while
 * append() collects the bytes. A libpng error becomes a false return from write(), so encode() can
 * free the structs before it throws.
 */
#include "tools/assetgen/PngEncoder.hpp"

#include <csetjmp>
#include <stdexcept>
#include <string>

#include <png.h>

namespace assetgen {

namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but with a null callback libpng would use its stdio flush, which
// takes the io pointer for a FILE.
void flush(png_structp) {}

// Runs libpng's steps; its errors jump back here and are thrown from outside its frames.
bool write(png_structp png, png_infop info, int width, int height, const std::vector<png_bytep>& rows,
           std::vector<std::uint8_t>& out) {
    // setjmp returns 0 at first and nonzero when libpng jumps back, so it must precede the calls
    // that can fail. A jump skips destructors, which is why the vectors live in encode() and not
    // here.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, append, flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<std::uint8_t> PngEncoder::encode(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The cast widens the product to size_t before multiplying, so large dimensions do not
    // overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("PNG of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " needs that many RGBA pixels");
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // The rows point into rgba without copying; the const_cast only satisfies libpng's non-const
    // row type.
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> out;
    // info is null when either struct could not be created, so this one test covers both failures.
    const bool written = info && write(png, info, width, height, rows, out);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!written) throw std::runtime_error("libpng could not write a " + std::to_string(width) + "x" + std::to_string(height) + " PNG");
    return out;
}

}  // namespace assetgen
