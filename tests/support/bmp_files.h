// Small ".bmp" files for tests that hand the driver a picture file: 24 bits per pixel, no
// compression, rows in the file's order (the bottom row first, as a bitmap file keeps them).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace tavl::test {

struct BmpColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// The file's bytes; each pixel's colour given by its column and its row in the file.
std::string Bmp24File(int width, int height, const std::function<BmpColour(int x, int row)>& colourAt);

// The file's bytes of a picture in one colour.
std::string SolidBmp24File(int width, int height, BmpColour colour);

}  // namespace tavl::test
