// DrvTextOut: in raster mode the engine draws the text into the band; in vector mode the opaque
// rectangle, the colour state, the font and the text records, then underlines and strike-outs.
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/paths/clipping.h"
#include "gr2k/paths/drawing_helpers.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/command_records.h"
#include "gr2k/records/state_setters.h"
#include "gr2k/text/text_output.h"

namespace tavl::gr {
namespace {

constexpr uint32_t kTextModeWord = 2;
constexpr uint32_t kPrintMethodNoBitmapText = 5;

// Only equal edges count as empty. An inverted rectangle, such as left 10 and right 5, passes as
// drawable.
bool IsEmptyRect(const RECTL& rect) { return rect.left == rect.right || rect.top == rect.bottom; }

// The brush, colour state, paint mode and ROP of text drawn with the brush.
bool SetTextColours(DeviceRecord* record, SURFOBJ* surface, BRUSHOBJ* brush, BRUSHOBJ* foreground, POINTL* origin,
                    MIX mix) {
    ColourState state{};
    SetupMix(record, mix, state, 0);
    // A null brush leaves the result null, so it fails below just as an unresolved brush does.
    RealizedBrush* resolved = brush ? ResolveBrushColour(record, surface, brush, origin) : nullptr;
    if (!resolved || !SetBrush(record, resolved)) return false;
    // For a pattern, patternId carries the second of the brush's two colours; a solid brush puts
    // white there.
    if (brush->iSolidColor == kPatternBrushColour) {
        state.colourKind = 2;
        state.colour = resolved->firstColour;
        state.patternId = resolved->secondColour;
    } else {
        state.colourKind = 1;
        state.colour = brush->iSolidColor;
        state.patternId = kWhiteColour;
    }
    state.backgroundFlag = 0;
    state.backgroundColour = 0;
    state.modeWord = kTextModeWord;
    // The flag follows the text's own brush even when the opaque rectangle is being coloured.
    state.extraFlag = foreground && (foreground->flColorType & BR_HOST_ICM) ? 1 : 0;
    // Runs once both colours are in place and before SetColourState sends them. The colour kind, 1
    // or 2, then doubles as the paint mode.
    SwapStateColours(state);
    return SetColourState(record, state) && SetPaintMode(record, static_cast<uint8_t>(state.colourKind)) &&
           SetRop(record, RopToDevice(state.mix));
}

// The text's records by the path its font takes.
BOOL SendText(DeviceRecord* record, STROBJ* text, FONTOBJ* font, const IFIMETRICS& ifi, const XFORML& transform) {
    const TextMetrics metrics = MeasureTextFont(transform, ifi);
    FontSelection selection{};
    const bool bitmapText = record->textAsBitmap && record->printMethod != kPrintMethodNoBitmapText &&
                            record->apiFlag == 0;
    // The printer's own faces come back in character mode even here, so they go out as a run and
    // not as bitmaps.
    if (bitmapText) {
        if (!SelectBitmapTextFont(record, text, font, ifi, transform, metrics, &selection)) return FALSE;
        return selection.mode == kFontModeCharacters ? SendTextRun(record, font, text, metrics, selection)
                                                     : SendBitmapText(record, font, text, metrics, transform, selection);
    }
    // SelectTextFont yields characters or outlines and no third mode, so one test settles the
    // sender.
    if (!SelectTextFont(record, text, font, ifi, transform, metrics, &selection)) return FALSE;
    return selection.mode == kFontModeCharacters ? SendTextRun(record, font, text, metrics, selection)
                                                 : SendGlyphOutlines(record, font, text);
}

}  // namespace

// The order matters: clip first, then the opaque rectangle, the text over it, and the extra
// rectangles last. A failure returns FALSE at once, and records already written stay in the
// stream.
BOOL DrvTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extraRects, RECTL* opaqueRect,
                BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* brushOrigin, MIX mix) {
    DeviceRecord* record = surface && text && font ? CheckSurfaceRecord(surface) : nullptr;
    const IFIMETRICS* ifi = record ? FONTOBJ_pifi(font) : nullptr;
    if (!ifi) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Reports success without output, and is tested before the abort flag, so it wins when both
    // are set.
    if (record->fontOption18) return TRUE;
    if (record->jobFlags & kJobOutputAborted) return FALSE;
    if (record->rasterMode != 0) {
        // The engine gets a zero origin when the caller gives none.
        POINTL zero{0, 0};
        return EngTextOut(surface, text, font, clip, extraRects, opaqueRect, foreground, opaqueBrush,
                          brushOrigin ? brushOrigin : &zero, mix);
    }
    if (SelectClipRegion(record, clip) == -1) return FALSE;
    // The rectangle needs its own brush state, so the colours are set again for the text
    // afterwards.
    if (opaqueBrush && opaqueRect && !IsEmptyRect(*opaqueRect)) {
        if (!SetTextColours(record, surface, opaqueBrush, foreground, brushOrigin, mix) ||
            !WriteRectRecord(&record->stream, *opaqueRect, *opaqueRect, kRectBoth)) {
            return FALSE;
        }
    }
    if (!SetTextColours(record, surface, foreground, foreground, brushOrigin, mix)) return FALSE;
    XFORML transform{};
    if (XFORMOBJ_iGetXform(FONTOBJ_pxoGetXform(font), &transform) == DDI_ERROR) return FALSE;
    if (!SendText(record, text, font, *ifi, transform)) return FALSE;
    // The array has no count: an empty rectangle ends it. No new colours are set here, so these
    // follow the state left after the text.
    for (RECTL* extra = extraRects; extra && !IsEmptyRect(*extra); ++extra) {
        if (!WriteRectRecord(&record->stream, *extra, *extra, kRectBoth)) return FALSE;
    }
    return TRUE;
}

}  // namespace tavl::gr
