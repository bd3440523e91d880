// What every drawing hook does before its drawing record: colours in the device's order, the mix
// in the colour state, and the brush the device draws with.
#pragma once

#include <cstdint>

#include "gr2k/records/drawing_state.h"
#include "platform/engine/winddi.h"

namespace tavl::gr {

struct DeviceRecord;

// iSolidColor of a brush that is not solid, and the two colours the hooks fall back on.
inline constexpr ULONG kPatternBrushColour = 0xFFFFFFFF;
inline constexpr uint32_t kWhiteColour = 0xFFFFFF;
inline constexpr uint32_t kBlackColour = 0x000000;

// Red and blue exchanged; the top byte becomes 0.
constexpr uint32_t SwapRedBlue(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }
// SwapRedBlue of the colour and the pattern id, and of the background colour when it is not 0.
void SwapStateColours(ColourState& state);
// The mix's foreground ROP2 into the state; colour kind 1 when the background ROP2 is R2_NOP, else
// 2; background flag = the fill flag. Always TRUE.
BOOL SetupMix(DeviceRecord* record, ULONG mix, ColourState& state, uint32_t fillFlag);
// The brush the device draws with: the engine's realization of a pattern brush (origin's low 8
// bits stored in it), or the record's solid-brush state for a solid one; null without a brush or
// when the realization fails. The host-ICM flag is taken from the brush's colour type.
RealizedBrush* ResolveBrushColour(DeviceRecord* record, SURFOBJ* surface, BRUSHOBJ* brush, POINTL* origin);
// The record's solid-brush state as a realized brush.
RealizedBrush* SolidBrushState(DeviceRecord* record);

}  // namespace tavl::gr
