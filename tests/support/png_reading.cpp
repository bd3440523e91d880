// Reading a PNG file back through libpng's simplified interface.
#include "support/png_reading.h"

#include <png.h>

#include <cstdlib>

namespace tavl::test {

std::optional<PngPicture> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    PngPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.pixels.reserve(rgb.size() / 3);
    for (size_t at = 0; at + 2 < rgb.size(); at += 3) {
        picture.pixels.push_back(uint32_t{rgb[at]} << 16 | uint32_t{rgb[at + 1]} << 8 | rgb[at + 2]);
    }
    return picture;
}

size_t PixelsDiffering(const PngPicture& a, const PngPicture& b) {
    if (a.width != b.width || a.height != b.height) return a.pixels.size() + 1;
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
