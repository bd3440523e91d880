#include "support/bmp_files.h"

namespace tavl::test {

std::string Bmp24File(int width, int height, const std::function<BmpColour(int x, int row)>& colourAt) {
    constexpr size_t kHeaders = 54;  // file header and BITMAPINFOHEADER
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::string file(kHeaders + stride * static_cast<size_t>(height), '\0');
    const auto put32 = [&](size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, kHeaders);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    file[26] = 1;   // planes
    file[28] = 24;  // bits per pixel
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const BmpColour colour = colourAt(x, row);
            const size_t at = kHeaders + static_cast<size_t>(row) * stride + static_cast<size_t>(x) * 3;
            file[at] = static_cast<char>(colour.blue);
            file[at + 1] = static_cast<char>(colour.green);
            file[at + 2] = static_cast<char>(colour.red);
        }
    }
    return file;
}

std::string SolidBmp24File(int width, int height, BmpColour colour) {
    return Bmp24File(width, height, [colour](int, int) { return colour; });
}

}  // namespace tavl::test
