// The blit hooks: in raster mode the engine draws into the band; in vector mode a blit with a
// source becomes an image record and one without a source a rectangle record, each preceded by
// the brush, colour, paint-mode, ROP and clip state it needs. A blit with nothing to draw writes
// nothing.
#include <cstdint>
#include <optional>

#include "gr2k/bitmaps/bitmap_helpers.h"
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/image/image_writers.h"
#include "gr2k/paths/clipping.h"
#include "gr2k/paths/drawing_helpers.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/command_records.h"
#include "gr2k/records/state_setters.h"

namespace tavl::gr {
namespace {

constexpr uint32_t kModeBlit = 4;
constexpr uint8_t kNopRop3 = 0xAA;

// What a destination rectangle holds: nothing to draw (no width or no height), a drawing, or an
// extent no 32-bit number holds (which the records cannot carry).
enum class Destination { Empty, Drawable, TooLarge };
Destination DestinationOf(const RECTL& rect) {
    const int64_t width = int64_t{rect.right} - rect.left, height = int64_t{rect.bottom} - rect.top;
    if (width == 0 || height == 0) return Destination::Empty;
    const auto fits = [](int64_t extent) { return extent >= -INT32_MAX && extent <= INT32_MAX; };
    return fits(width) && fits(height) ? Destination::Drawable : Destination::TooLarge;
}

// The answer of a vector-mode blit before it writes anything: TRUE for nothing to draw, FALSE for
// no destination or one too large; none when the blit goes on.
std::optional<BOOL> BlitAnswerBeforeWriting(const RECTL* target) {
    if (!target) return FALSE;
    switch (DestinationOf(*target)) {
        case Destination::Empty: return TRUE;
        case Destination::TooLarge: return FALSE;
        case Destination::Drawable: return std::nullopt;
    }
    return FALSE;
}

// The common start of the blit hooks: the record, or the hook's answer in answer.
DeviceRecord* BlitHookRecord(SURFOBJ* target, BOOL& answer) {
    DeviceRecord* record = CheckSurfaceRecord(target);
    answer = FALSE;
    if (!record) return nullptr;
    if (record->fontOption18) {
        answer = TRUE;
        return nullptr;
    }
    if (record->jobFlags & kJobOutputAborted) return nullptr;
    return record;
}

// The solid-brush state of the record in one colour.
RealizedBrush* SolidState(DeviceRecord* record, uint32_t colour) {
    RealizedBrush* solid = SolidBrushState(record);
    *solid = RealizedBrush{};
    solid->kind = kBrushSolid;
    solid->firstColour = colour;
    solid->secondColour = kWhiteColour;
    return solid;
}

// The blit's brush in the drawing state: its colours and host colour matching (white without a
// brush); false when the brush cannot be realized or sent.
bool TakeBlitBrush(DeviceRecord* record, SURFOBJ* target, BRUSHOBJ* brush, POINTL* origin, ColourState& state) {
    if (!brush) {
        state.colour = state.patternId = kWhiteColour;
        state.extraFlag = 0;
        return true;
    }
    RealizedBrush* resolved = ResolveBrushColour(record, target, brush, origin);
    if (!resolved || !SetBrush(record, resolved)) return false;
    state.colour = resolved->firstColour;
    state.patternId = resolved->secondColour;
    state.extraFlag = resolved->hostIcm;
    return true;
}

// A blit with a source: the image of the source through the ROP.
BOOL BlitImage(DeviceRecord* record, SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
               XLATEOBJ* translation, RECTL* targetRect, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush,
               POINTL* brushOrigin, ROP4 rop4) {
    ColourState state{};
    state.mix = 11;
    if (!TakeBlitBrush(record, target, brush, brushOrigin, state)) return FALSE;
    state.backgroundColour = 0;
    state.colourKind = ((rop4 >> 8) & 0xFF) == kNopRop3 ? 1 : 2;
    if (!SetPaintMode(record, static_cast<uint8_t>(state.colourKind)) || !SetRop(record, static_cast<uint8_t>(rop4 & 0xFF))) {
        return FALSE;
    }
    SwapStateColours(state);
    state.modeWord = kModeBlit;
    if (!SetColourState(record, state) || SelectClipRegion(record, clip) == -1) return FALSE;
    return WriteBltImage(record, translation, source, targetRect, sourcePoint, mask, maskPoint, rop4);
}

// A blit without a source (or one that ignores it): a rectangle in the brush.
BOOL BlitRectangle(DeviceRecord* record, SURFOBJ* target, CLIPOBJ* clip, RECTL* targetRect, BRUSHOBJ* brush,
                   POINTL* brushOrigin, ROP4 rop4) {
    if (!targetRect) return FALSE;
    const auto rop3 = static_cast<uint8_t>(rop4 & 0xFF);
    RealizedBrush* resolved = nullptr;
    if (rop3 == 0x00 || rop3 == 0xFF) {
        resolved = SolidState(record, rop3 == 0x00 ? kBlackColour : kWhiteColour);
    } else if (brush) {
        resolved = ResolveBrushColour(record, target, brush, brushOrigin);
    } else {
        resolved = SolidState(record, kWhiteColour);  // a ROP that reads no brush
    }
    if (!resolved || !SetBrush(record, resolved)) return FALSE;
    ColourState state{};
    SetupMix(record, Rop4ToMix(rop4), state, 0);
    state.colour = resolved->firstColour;
    state.patternId = resolved->secondColour;
    state.backgroundFlag = 0;
    state.backgroundColour = 0;
    state.modeWord = 0;
    SwapStateColours(state);
    state.extraFlag = resolved->hostIcm;
    if (!SetColourState(record, state) || !SetPaintMode(record, static_cast<uint8_t>(state.colourKind)) ||
        !SetRop(record, RopToDevice(kRop3ToRop2Table[rop3])) || SelectClipRegion(record, clip) == -1) {
        return FALSE;
    }
    return WriteRectRecord(&record->stream, *targetRect, *targetRect, kRectBoth) ? TRUE : FALSE;
}

}  // namespace

BOOL DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
               RECTL* targetRect, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin,
               ROP4 rop4) {
    BOOL answer = FALSE;
    DeviceRecord* record = BlitHookRecord(target, answer);
    if (!record) return answer;
    if (record->rasterMode != 0) {
        return EngBitBlt(target, source, mask, clip, translation, targetRect, sourcePoint, maskPoint, brush, brushOrigin,
                         rop4);
    }
    if (const auto early = BlitAnswerBeforeWriting(targetRect)) return *early;
    const auto rop3 = static_cast<uint8_t>(rop4 & 0xFF);
    if (source && rop3 != 0x00 && rop3 != 0xFF) {
        if (source->iType != STYPE_BITMAP) return FALSE;  // a device surface's pixels cannot be read
        return BlitImage(record, target, source, mask, clip, translation, targetRect, sourcePoint, maskPoint, brush,
                         brushOrigin, rop4);
    }
    return BlitRectangle(record, target, clip, targetRect, brush, brushOrigin, rop4);
}

BOOL DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* targetRect,
                 POINTL* sourcePoint) {
    if (!source || source->iType != STYPE_BITMAP) return EngEraseSurface(target, targetRect, 0xFFFFFFFF);
    if (!target || target->iType != STYPE_DEVICE) return FALSE;
    BOOL answer = FALSE;
    DeviceRecord* record = BlitHookRecord(target, answer);
    if (!record) return answer;
    if (const auto early = BlitAnswerBeforeWriting(targetRect)) return *early;
    if (!SetRop(record, HasTransparency(source) ? 0x88 : 0xCC) || SelectClipRegion(record, clip) == -1) return FALSE;
    return WriteCopyImage(record, translation, source, sourcePoint, targetRect);
}

BOOL DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                   COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                   POINTL* maskPoint, ULONG mode) {
    BOOL answer = FALSE;
    DeviceRecord* record = BlitHookRecord(target, answer);
    if (!record) return answer;
    if (record->rasterMode != 0) {
        return EngStretchBlt(target, source, mask, clip, translation, adjustment, halftoneOrigin, targetRect, sourceRect,
                             maskPoint, IsMonochromeRaster(*record) ? HALFTONE : mode);
    }
    if (!source || source->iType != STYPE_BITMAP) return FALSE;
    if (const auto early = BlitAnswerBeforeWriting(targetRect)) return *early;
    if (SelectClipRegion(record, clip) == -1 || !SetRop(record, 0xCC)) return FALSE;
    return WriteStretchImage(record, translation, source, adjustment, halftoneOrigin, targetRect, sourceRect);
}

BOOL DrvStretchBltROP(SURFOBJ* target, SURFOBJ* source, SURFOBJ*, CLIPOBJ* clip, XLATEOBJ* translation,
                      COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                      POINTL*, ULONG, BRUSHOBJ* brush, DWORD rop4) {
    BOOL answer = FALSE;
    DeviceRecord* record = BlitHookRecord(target, answer);
    if (!record) return answer;
    if (!source || source->iType != STYPE_BITMAP) return FALSE;
    if (const auto early = BlitAnswerBeforeWriting(targetRect)) return *early;
    ColourState state{};
    state.colourKind = ((rop4 >> 8) & 0xFF) == kNopRop3 ? 1 : 2;
    if (!SetPaintMode(record, static_cast<uint8_t>(state.colourKind))) return FALSE;
    if (!TakeBlitBrush(record, target, brush, halftoneOrigin, state)) return FALSE;
    state.backgroundColour = 0;
    state.backgroundFlag = 0;
    state.modeWord = kModeBlit;
    SwapStateColours(state);
    if (!SetColourState(record, state) || !SetRop(record, static_cast<uint8_t>(rop4 & 0xFF)) ||
        SelectClipRegion(record, clip) == -1) {
        return FALSE;
    }
    return WriteStretchImage(record, translation, source, adjustment, halftoneOrigin, targetRect, sourceRect);
}

}  // namespace tavl::gr
