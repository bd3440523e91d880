// The drawing state the drawing hooks hand to the state setters: line attributes in device units,
// a realised brush and the colour state.
#pragma once

#include <cstdint>

namespace tavl::gr {

// Line attributes in the device's terms.
struct LineState {
    int16_t dashUnit;     // device dots per dash-pattern bit, 1 to 255
    int16_t join;         // 0 round, 1 bevel, 2 miter
    int16_t endCap;       // 0 round, 1 butt, 2 square
    int16_t width;        // dots
    int16_t dashOffset;   // start of the dash pattern, in pattern bits
    uint32_t miterLimit;  // miter limit × 256
    uint32_t dashPattern; // 32 pattern bits, the first in bit 31, 1 = drawn; all ones = solid
    uint32_t colour;
};

// A realised brush: the 24-byte header the engine keeps for it (and the device record's solid
// brush), followed by its pattern bytes.
struct RealizedBrush {
    uint16_t kind;          // 0 solid, 2 one-bit pattern, 3 24-bit pattern
    uint16_t originX;       // low 8 bits of the brush origin
    uint16_t originY;
    uint16_t reserved;
    uint32_t firstColour;   // the colour of pattern bits 1 (the solid colour for kind 0)
    uint32_t secondColour;  // the colour of pattern bits 0
    uint16_t bitsPerPixel;  // 1 or 24
    uint16_t size;          // pattern width and height in pixels
    uint32_t hostIcm;       // the brush's host-ICM flag
};
static_assert(sizeof(RealizedBrush) == 24);

// The pattern bytes behind a brush's header (rows top first).
inline const uint8_t* BrushPattern(const RealizedBrush* brush) { return reinterpret_cast<const uint8_t*>(brush + 1); }

// Brush kinds.
enum : uint16_t {
    kBrushSolid = 0,
    kBrushOneBitPattern = 2,
    kBrushPattern = 3,
};

// The colour state of a drawing call.
struct ColourState {
    uint32_t modeWord;          // 2 for text
    uint32_t colourKind;        // 1 solid colour, 2 pattern
    uint32_t backgroundFlag;
    uint32_t patternId;
    uint32_t colour;
    uint32_t backgroundColour;
    uint32_t extraFlag;         // sent, but not compared by the colour cache
    uint8_t mix;                // the foreground ROP2 code of the drawing call
};

}  // namespace tavl::gr
