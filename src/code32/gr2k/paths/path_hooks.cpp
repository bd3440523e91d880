// The path hooks of vector mode: the line, brush, colour, paint-mode, ROP and clip state a path
// needs, then its path record. FALSE lets the engine draw the path by simpler calls.
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/paths/clipping.h"
#include "gr2k/paths/drawing_helpers.h"
#include "gr2k/paths/line_dash.h"
#include "gr2k/paths/path_records.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/state_setters.h"

namespace tavl::gr {
namespace {

constexpr BOOL kDdiError = static_cast<BOOL>(DDI_ERROR);

enum : uint32_t {
    kModeFill = 0,
    kModeStroke = 1,
    kModeStrokeAndFill = 3,
};

// The common start of the path hooks: the record, or the hook's answer in answer.
DeviceRecord* PathHookRecord(SURFOBJ* surface, BOOL& answer) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record) {
        answer = kDdiError;
        return nullptr;
    }
    if (record->fontOption18) {
        answer = TRUE;
        return nullptr;
    }
    // An aborted job, and a band of raster mode, are drawn by the engine.
    if ((record->jobFlags & kJobOutputAborted) || record->rasterMode != 0) {
        answer = FALSE;
        return nullptr;
    }
    return record;
}

uint8_t FillKind(FLONG options, uint8_t alternate, uint8_t winding) {
    return options & FP_WINDINGMODE ? winding : alternate;
}

// The stroke of DrvStrokePath after the record checks.
BOOL Stroke(DeviceRecord* record, SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform,
            BRUSHOBJ* brush, POINTL* origin, LINEATTRS* line, MIX mix) {
    if (!brush || brush->iSolidColor == kPatternBrushColour) return FALSE;
    LineState lineState{};
    uint32_t geometric = 0;
    if (!LineAttrsToDash(record, line, brush->iSolidColor, transform, &lineState, &geometric)) return FALSE;
    if (!SetLineState(record, lineState)) return FALSE;
    RealizedBrush* resolved = ResolveBrushColour(record, surface, brush, origin);
    if (!resolved || !SetBrush(record, resolved)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return kDdiError;
    }
    ColourState state{};
    SetupMix(record, mix, state, 0);
    if (!SetPaintMode(record, static_cast<uint8_t>(state.colourKind)) || !SetRop(record, RopToDevice(state.mix))) {
        return FALSE;
    }
    if (SelectClipRegion(record, clip) == -1) return FALSE;
    state.colour = lineState.colour;
    state.patternId = kWhiteColour;
    state.backgroundColour = 0;
    state.backgroundFlag = 0;
    SwapStateColours(state);
    state.modeWord = kModeStroke;
    state.extraFlag = resolved->hostIcm;
    if (!SetColourState(record, state)) return FALSE;
    return WritePathRecord(record, path, kPathStroke) ? TRUE : FALSE;
}

// The fill of DrvFillPath after the record checks.
BOOL Fill(DeviceRecord* record, SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* origin,
          MIX mix, FLONG options) {
    RealizedBrush* resolved = ResolveBrushColour(record, surface, brush, origin);
    if (!resolved || !SetBrush(record, resolved)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return kDdiError;
    }
    ColourState state{};
    SetupMix(record, mix, state, 0);
    state.colour = resolved->firstColour;
    state.patternId = resolved->secondColour;
    state.backgroundColour = 0;
    state.backgroundFlag = 0;
    SwapStateColours(state);
    state.modeWord = kModeFill;
    state.extraFlag = resolved->hostIcm;
    const uint8_t paintMode = resolved->kind == kBrushPattern ? 2 : static_cast<uint8_t>(state.colourKind);
    if (!SetColourState(record, state) || !SetPaintMode(record, paintMode) || !SetRop(record, RopToDevice(state.mix))) {
        return FALSE;
    }
    if (SelectClipRegion(record, clip) == -1) return FALSE;
    return WritePathRecord(record, path, FillKind(options, kPathFillAlternate, kPathFillWinding)) ? TRUE : FALSE;
}

// Whether the device can stroke the path with this brush and these line attributes: a pattern
// brush, or a line it cannot draw as the engine would, is the engine's to stroke.
bool DeviceStrokes(DeviceRecord* record, BRUSHOBJ* brush, LINEATTRS* line, XFORMOBJ* transform) {
    if (!brush || brush->iSolidColor == kPatternBrushColour) return false;
    LineState lineState{};
    return LineAttrsToDash(record, line, brush->iSolidColor, transform, &lineState, nullptr) == TRUE;
}

// A stroke and fill with a pattern brush: the fill, then the stroke, each drawn once. When the hook
// declines, the engine draws the whole path again by simpler calls, so it declines only while
// nothing is drawn: a stroke the device cannot draw is declined before the fill is written. Once
// the fill is drawn, a stroke that fails is an error, not a refusal.
BOOL PatternStrokeAndFill(DeviceRecord* record, SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform,
                          BRUSHOBJ* strokeBrush, LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* origin, MIX mix,
                          FLONG options) {
    if (!DeviceStrokes(record, strokeBrush, line, transform)) return FALSE;
    const BOOL filled = Fill(record, surface, path, clip, fillBrush, origin, mix, options);
    if (filled != TRUE) return filled;
    const BOOL stroked = Stroke(record, surface, path, clip, transform, strokeBrush, origin, line, mix);
    if (stroked == TRUE) return TRUE;
    if (stroked == FALSE) SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // only a record that could not be written
    return kDdiError;
}

}  // namespace

BOOL DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* brush,
                   POINTL* brushOrigin, LINEATTRS* lineAttributes, MIX mix) {
    BOOL answer = FALSE;
    DeviceRecord* record = PathHookRecord(surface, answer);
    if (!record) return answer;
    return Stroke(record, surface, path, clip, transform, brush, brushOrigin, lineAttributes, mix);
}

BOOL DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                 FLONG options) {
    BOOL answer = FALSE;
    DeviceRecord* record = PathHookRecord(surface, answer);
    if (!record) return answer;
    return Fill(record, surface, path, clip, brush, brushOrigin, mix, options);
}

BOOL DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* strokeBrush,
                          LINEATTRS* lineAttributes, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX fillMix,
                          FLONG options) {
    BOOL answer = FALSE;
    DeviceRecord* record = PathHookRecord(surface, answer);
    if (!record) return answer;
    const bool solid = strokeBrush && fillBrush && strokeBrush->iSolidColor != kPatternBrushColour &&
                       fillBrush->iSolidColor != kPatternBrushColour;
    if (!solid) {
        return PatternStrokeAndFill(record, surface, path, clip, transform, strokeBrush, lineAttributes, fillBrush,
                                    brushOrigin, fillMix, options);
    }
    LineState lineState{};
    if (!LineAttrsToDash(record, lineAttributes, strokeBrush->iSolidColor, transform, &lineState, nullptr) ||
        !SetLineState(record, lineState)) {
        return FALSE;
    }
    RealizedBrush* resolved = ResolveBrushColour(record, surface, fillBrush, brushOrigin);
    if (!resolved || !SetBrush(record, resolved)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return kDdiError;
    }
    ColourState state{};
    SetupMix(record, fillMix, state, 1);
    const uint8_t paintMode = resolved->kind == kBrushPattern ? 2 : static_cast<uint8_t>(state.colourKind);
    if (!SetPaintMode(record, paintMode) || !SetRop(record, RopToDevice(state.mix))) return FALSE;
    if (SelectClipRegion(record, clip) == -1) return FALSE;
    state.colour = resolved->firstColour;
    state.patternId = resolved->secondColour;
    state.backgroundColour = strokeBrush->iSolidColor;
    state.backgroundFlag = 1;
    SwapStateColours(state);
    state.modeWord = kModeStrokeAndFill;
    state.extraFlag = resolved->hostIcm;
    if (!SetColourState(record, state)) return FALSE;
    return WritePathRecord(record, path, FillKind(options, kPathStrokeFillAlternate, kPathStrokeFillWinding)) ? TRUE
                                                                                                              : FALSE;
}

}  // namespace tavl::gr
