// The drawing state the state records set, as the viewer keeps it for the drawing records after them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "page_canvas.h"

namespace tavl::view {

// The brush pattern of the last brush record: none (solid colour), 1 bit per pixel (bits 1 take the
// colour, bits 0 the pattern colour) or 24 bits per pixel (blue, green, red).
struct BrushPattern {
    uint32_t bitsPerPixel = 0;  // 0: no pattern
    uint32_t size = 0;          // width and height in pixels
    std::vector<uint8_t> bits;  // rows top first, size / 8 or size x 3 bytes each
};

struct LineAttributes {
    uint32_t width = 1;              // dots
    uint32_t dashUnit = 1;           // dots per pattern bit
    uint32_t dashPattern = ~0u;      // 32 pattern bits, the first in bit 31, 1 = drawn
    uint32_t dashOffset = 0;         // in pattern bits
    uint32_t cap = 0;                // 0 round, 1 butt, 2 square
    uint32_t join = 0;               // 0 round, 1 bevel, 2 miter
    uint32_t miterLimit256 = 2560;   // miter limit x 256
};

struct DrawState {
    uint8_t rop = 0xCC;
    uint8_t paintMode = 2;  // 1: pattern bits 0 leave the page as it is; 2: they take the pattern colour
    Rgb colour{0, 0, 0};
    Rgb patternColour{255, 255, 255};
    std::optional<Rgb> background;  // the stroke colour of a stroke-and-fill path
    BrushPattern brush;
    LineAttributes line;

    // The brush's pixel at page position (x, y), or none where a 1-bit pattern's 0 bit is transparent.
    std::optional<Rgb> BrushAt(int64_t x, int64_t y) const;
    // Reads a state record (0x30-0x37 but 0x37, 0x40); false for any other opcode.
    bool Read(std::string_view record);
};

}  // namespace tavl::view
