// What a pen draws: its dashes and gaps, whether it is geometric, and how a mix combines a pen's
// or brush's colour with the page's.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/gdi_objects.h"

namespace tavl::platform {

// Whether the pen is geometric (its width in logical units, with ends and joins) rather than a
// cosmetic one-dot pen.
inline bool IsGeometricPen(const GdiPen& pen) { return (pen.kind & PS_TYPE_MASK) == PS_GEOMETRIC; }

// The pen's dashes and gaps in turn, the first a dash: a cosmetic pen's in the device's style units,
// a geometric pen's in logical units (a predefined style scaled by the pen's width). Empty for a
// solid or null pen.
std::vector<uint32_t> PenDashes(const GdiPen& pen);

// Pixels of one style unit of a cosmetic pen on memory and window contexts (a display's style step).
constexpr int kScreenStyleUnit = 3;

// A pixel (0x00RRGGBB) of the pen or brush combined with the page's pixel by the mix (R2_BLACK ..
// R2_WHITE): each bit of the result is the mix's truth table at the pen's and the page's bits.
inline uint32_t MixPixel(int rop2, uint32_t pen, uint32_t page) {
    const uint32_t table = static_cast<uint32_t>(rop2 - 1) & 0xF;
    uint32_t result = 0;
    if (table & 1) result |= ~pen & ~page;
    if (table & 2) result |= ~pen & page;
    if (table & 4) result |= pen & ~page;
    if (table & 8) result |= pen & page;
    return result & 0x00FFFFFF;
}

}  // namespace tavl::platform
