// Writing a 32-bit bitmap as an 8-bit RGB PNG file through libpng's simplified interface.
#include "gdi/png_file.h"

#include <png.h>

#include <vector>

namespace tavl::platform {

bool WritePngFile(const std::string& path, GdiBitmap& bitmap) {
    std::vector<png_byte> rgb;
    rgb.reserve(static_cast<size_t>(bitmap.width) * bitmap.height * 3);
    for (int y = 0; y < bitmap.height; ++y) {
        const uint32_t* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.width; ++x) {
            // The cast keeps the low byte of each shift, so 0x00112233 is stored as 0x11, 0x22,
            // 0x33 and the top byte is dropped.
            rgb.push_back(static_cast<png_byte>(row[x] >> 16));
            rgb.push_back(static_cast<png_byte>(row[x] >> 8));
            rgb.push_back(static_cast<png_byte>(row[x]));
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 means rows of width x 3 bytes with no padding, top row first, which is how
    // rgb was filled.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

}  // namespace tavl::platform
