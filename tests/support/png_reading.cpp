// Reading a PNG file back through libpng's simplified interface.
#include "support/png_reading.h"

#include <png.h>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace tavl::test {

std::optional<PngPicture> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Four bytes a pixel, blue first, read straight into the pixels: on a little-endian machine each
    // is 0xAARRGGBB, and the alpha byte is cleared below. Full-page pictures hold tens of millions of
    // pixels, so no second copy is made.
    static_assert(std::endian::native == std::endian::little);
    image.format = PNG_FORMAT_BGRA;
    PngPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.pixels.resize(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    for (uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFF;
    return picture;
}

size_t PixelsDiffering(const PngPicture& a, const PngPicture& b) {
    if (a.width != b.width || a.height != b.height) return a.pixels.size() + 1;
    // Most comparisons are of equal pictures.
    if (std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(uint32_t)) == 0) return 0;
    constexpr int kTolerance = 48;
    size_t different = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift <= 16; shift += 8) {
            const int first = static_cast<int>(a.pixels[i] >> shift & 0xFF), second = static_cast<int>(b.pixels[i] >> shift & 0xFF);
            if (std::abs(first - second) > kTolerance) {
                ++different;
                break;
            }
        }
    }
    return different;
}

}  // namespace tavl::test
