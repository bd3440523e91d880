// What the blit hooks and the brush realization share: the ROP tables, the transparency test of
// 32-bit sources, and the pattern helpers of brushes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/winddi.h"

namespace tavl::gr {

struct DeviceRecord;

// The standard hatches: 6 hatches of 8 rows of 8 bits.
extern const std::array<std::array<uint8_t, 8>, 6> kHatchPatternTable;
// The ROP2 code (1-16) of the ROP3s that read no source; 0 for every other ROP3.
extern const std::array<uint8_t, 256> kRop3ToRop2Table;

// The mix word of a ROP4: the ROP2 of its low byte, plus that of its second byte shifted left by 8.
ULONG Rop4ToMix(ULONG rop4);
// A 32-bit surface with any alpha byte other than 0xFF.
bool HasTransparency(const SURFOBJ* surface);
// An 8 x 8 24-bit pattern of at most two colours: the first pixel's colour (bytes 0, 1, 2 as
// b0 << 16 | b1 << 8 | b2) and the other one (0 when all are equal). Rows are read through lDelta.
bool GetTwoColours(const SURFOBJ* pattern, uint32_t colours[2]);
// The pattern stretched to a side of 4, 8, 16 or 32 pixels and tiled into 32 x 32 24-bit pixels
// (3,072 bytes, top row first); FALSE for an 8 x 8 pattern or when the stretch fails.
BOOL StretchPatternTo32(DeviceRecord* record, SURFOBJ* pattern, XLATEOBJ* translation, uint8_t* out);

}  // namespace tavl::gr
