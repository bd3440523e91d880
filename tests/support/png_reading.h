// Reading a PNG file back in tests (libpng), to check the pictures the platform writes, and
// comparing two pictures within a tolerance.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavl::test {

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row from the top

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The picture in a PNG file; nullopt when the file is missing or not a valid PNG.
std::optional<PngPicture> ReadPng(const std::string& path);
// The pixels of a that differ from b's by more than a little (48 in any channel), for comparing a
// drawing with a reviewed one; more than a's pixels when the sizes differ.
size_t PixelsDiffering(const PngPicture& a, const PngPicture& b);

}  // namespace tavl::test
