// Pixels of engine bitmaps: reading and writing one pixel of a scan line by the bitmap's format,
// the clipping of drawing rectangles, and the translation of source pixels.
#pragma once

#include <cstdint>

#include "platform/engine/winddi.h"

namespace tavl::platform {

// Bits per pixel of the BMF_ formats; 0 for any other format.
ULONG BitsPerPixel(ULONG format);
// A pixel's colour index (1, 4, 8 bits) or 0x00RRGGBB value (24, 32 bits; 16 bits raw).
ULONG GetPixel(const uint8_t* row, LONG x, ULONG bits);
void SetPixel(uint8_t* row, LONG x, ULONG bits, ULONG colour);
// The scan line y of a bitmap surface (pvScan0 + y × lDelta).
uint8_t* ScanLine(const SURFOBJ* surface, LONG y);
// A surface with bits that can be drawn on.
bool IsDrawableBitmap(const SURFOBJ* surface);
// The rectangle cut to the surface and to the clip's bounds (DC_TRIVIAL: no cut); empty when
// nothing is left.
RECTL ClipToSurface(const SURFOBJ* surface, const CLIPOBJ* clip, RECTL rect);
bool IsEmpty(const RECTL& rect);
// A source pixel through the translation's table (indexes past the table pass unchanged).
ULONG Translate(const XLATEOBJ* translation, ULONG pixel);

}  // namespace tavl::platform
