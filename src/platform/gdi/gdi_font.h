// The software GDI's one font: glyphs of 5x8 pixels (7 above the baseline, one
// for descenders) in cells of 6x9 pixels.
#pragma once

#include <array>
#include <cstdint>

namespace tavl::platform {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 8;
constexpr int kCellWidth = 6;
constexpr int kCellHeight = 9;

// A glyph's columns, left to right; bit n of a column is row n from the top.
using GlyphColumns = std::array<uint8_t, kGlyphWidth>;

// The glyph of a character: its own for printable ASCII, a box for any other.
const GlyphColumns& GlyphOf(char16_t character);

}  // namespace tavl::platform
