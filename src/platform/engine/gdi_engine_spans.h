// Painting runs of pixels of bitmap surfaces: solid fills of whole rows and rectangles (through
// pixman where the layout allows, byte fills otherwise), brushes under a mix, colours of a format.
#pragma once

#include <cstdint>

#include "engine/gdi_engine_objects.h"
#include "platform/engine/winddi.h"

namespace tavl::platform {

// The engine's halftone: an 8 x 8 ordered-dither matrix of thresholds 0..63, and the level (0..64)
// of a grey that is compared with them (a dot is white where the level is above its threshold).
inline constexpr LONG kDitherSide = 8;
inline constexpr uint8_t kDitherMatrix[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};
inline ULONG DitherLevel(ULONG grey) { return grey * 65 / 256; }

// The pixel of an RGB colour (0x00RRGGBB) in a format: a grey level for the indexed formats
// (1 bit: 1 = white), 5-5-5 for 16 bits, the colour itself for 24 and 32 bits.
ULONG DeviceColour(ULONG format, ULONG rgb);
// The RGB colour (0x00RRGGBB) of a pixel of a format, as DeviceColour maps them.
ULONG RgbOfPixel(ULONG format, ULONG pixel);
// The grey level (0-255) of an RGB colour.
ULONG GreyOf(ULONG rgb);

// Pixels [left, right) of row y set to the colour; the caller has cut the span to the surface.
void FillSpan(SURFOBJ* target, LONG y, LONG left, LONG right, ULONG colour);
// A rectangle (cut to the surface by the caller) set to the colour.
void FillRectangle(SURFOBJ* target, const RECTL& rect, ULONG colour);

// What paints a span: a solid colour or a brush's pattern, combined with the target under a mix
// (the R2_ code of the foreground; a hatch's gaps take the background one, R2_NOP leaving them).
struct SpanPaint {
    const EngineBrush* brush = nullptr;  // a pattern brush; null for the solid colour
    ULONG colour = 0;
    POINTL origin{0, 0};                 // the brush origin
    ULONG rop2 = R2_COPYPEN;
    ULONG backgroundRop2 = 0;            // 0: as the foreground
};
// The paint's mix (foreground and background R2_ codes) from a MIX: a background of 0 is the
// foreground's.
void SetPaintMix(SpanPaint& paint, MIX mix);
// Whether a mix draws anything (R2_NOP does not) and whether it needs the brush at all.
bool MixDraws(ULONG rop2);
bool MixUsesPen(ULONG rop2);
// The span painted; the caller has cut it to the surface.
void PaintSpan(SURFOBJ* target, LONG y, LONG left, LONG right, const SpanPaint& paint);
// The ternary raster operation on packed pixel values (P pattern, S source, D destination).
ULONG ApplyRop3(uint8_t rop3, ULONG p, ULONG s, ULONG d);
ULONG ApplyRop2(ULONG rop2, ULONG p, ULONG d);

}  // namespace tavl::platform
