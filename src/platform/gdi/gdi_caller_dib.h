// A caller's device-independent bitmap (a BITMAPINFO and its bits, as StretchDIBits and
// CreateDIBPatternBrushPt take them) read by the bitmap reader's rules: its pixels, and for 1, 4
// and 8 bits its colour indices and colour table as well.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace tavl::platform {

// A decoded bitmap: top-down 0x00RRGGBB pixels; for a paletted one (bitCount 1, 4 or 8) also the
// colour index of each pixel (top-down, one byte each) and its colour table of 2^bitCount entries.
struct CallerDib {
    LONG width = 0;
    LONG height = 0;
    uint16_t bitCount = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
};

// The bitmap of a caller's BITMAPINFO and bits: the header (40, 108 or 124 bytes) and its colour
// table are read as the common reader lays them out, the bits' size follows from them (64-bit
// products) and must lie within the header's image size when it names one; the caller vouches for
// the bytes, as on Windows. 16-bit BI_BITFIELDS takes its three masks after a 40-byte header.
// nullopt for anything else.
std::optional<CallerDib> DecodeCallerDib(const BITMAPINFO* info, const void* bits);
// The size of the header and colour table of a caller's BITMAPINFO (the bits of a packed bitmap
// follow them); 0 for a header DecodeCallerDib refuses at once.
size_t CallerDibInfoBytes(const BITMAPINFO* info);

}  // namespace tavl::platform
