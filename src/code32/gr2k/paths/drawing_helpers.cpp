// Colour order, mix and brush resolution of the drawing hooks.
#include "gr2k/paths/drawing_helpers.h"

#include "gr2k/device_record.h"

namespace tavl::gr {
namespace {

// Turns the engine's brush and mix into the ColourState and RealizedBrush fields the drawing hooks
// send. SetupMix splits the mix into its two ROP2 bytes; ResolveBrushColour returns either the
// engine's realization or the record's own solid brush, refilled on each call.
constexpr ULONG kNopRop2 = 11;  // R2_NOP

}  // namespace

void SwapStateColours(ColourState& state) {
    state.colour = SwapRedBlue(state.colour);
    state.patternId = SwapRedBlue(state.patternId);
    if (state.backgroundColour != 0) state.backgroundColour = SwapRedBlue(state.backgroundColour);
}

BOOL SetupMix(DeviceRecord*, ULONG mix, ColourState& state, uint32_t fillFlag) {
    state.mix = static_cast<uint8_t>(mix & 0xFF);
    // A mix of 0x0B0D has background byte 11, so the kind is 1; 0x0D0D gives 2.
    state.colourKind = ((mix >> 8) & 0xFF) == kNopRop2 ? 1 : 2;
    state.backgroundFlag = fillFlag == 1 ? 1 : 0;
    return TRUE;
}

RealizedBrush* SolidBrushState(DeviceRecord* record) {
    static_assert(sizeof(record->solidBrush) == sizeof(RealizedBrush));
    return reinterpret_cast<RealizedBrush*>(record->solidBrush.bytes);
}

RealizedBrush* ResolveBrushColour(DeviceRecord* record, SURFOBJ*, BRUSHOBJ* brush, POINTL* origin) {
    if (!brush) return nullptr;
    RealizedBrush* resolved = nullptr;
    if (brush->iSolidColor == kPatternBrushColour) {
        resolved = static_cast<RealizedBrush*>(BRUSHOBJ_pvGetRbrush(brush));
        if (!resolved) return nullptr;
        // The mask keeps negative origins in 0 to 255: -3 is stored as 253.
        resolved->originX = origin ? static_cast<uint16_t>(origin->x & 0xFF) : 0;
        resolved->originY = origin ? static_cast<uint16_t>(origin->y & 0xFF) : 0;
    } else {
        // The record has one solid state, so this overwrites what an earlier solid brush resolved
        // to.
        resolved = SolidBrushState(record);
        *resolved = RealizedBrush{};
        resolved->kind = kBrushSolid;
        resolved->firstColour = brush->iSolidColor;
        resolved->secondColour = kWhiteColour;
    }
    resolved->hostIcm = (brush->flColorType & BR_HOST_ICM) ? 1 : 0;
    return resolved;
}

}  // namespace tavl::gr
