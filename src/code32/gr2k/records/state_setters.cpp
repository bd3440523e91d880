// The state setters and their caches in the device record.
#include "gr2k/records/state_setters.h"

#include <array>

#include "gr2k/device_record.h"
#include "gr2k/records/command_records.h"

namespace tavl::gr {
namespace {

// These three fields share one record, so a change in any of them sends all three again.
bool SameWidthAndDash(const LineState& a, const LineState& b) {
    return a.width == b.width && a.dashPattern == b.dashPattern && a.dashUnit == b.dashUnit;
}
bool SameJoin(const LineState& a, const LineState& b) { return a.join == b.join && a.miterLimit == b.miterLimit; }

// The colour-cache comparison: the extra flag is not part of it, the background colour only counts
// with the background flag.
bool SameColour(const ColourState& stored, const ColourState& state) {
    if (stored.modeWord != state.modeWord || stored.colourKind != state.colourKind ||
        stored.backgroundFlag != state.backgroundFlag || stored.patternId != state.patternId ||
        stored.colour != state.colour) {
        return false;
    }
    return !state.backgroundFlag || stored.backgroundColour == state.backgroundColour;
}

// The cached byte of a one-byte state: written when the cache is invalid or the byte differs.
BOOL SetByteState(DeviceRecord* record, uint32_t& valid, uint8_t& stored, uint8_t value,
                  void* (*write)(OutputStream*, uint8_t)) {
    // The write comes before the cache update, so a failed reservation leaves the cached byte and
    // its valid mark as they were.
    if (valid && stored == value) return TRUE;
    if (!write(&record->stream, value)) return FALSE;
    stored = value;
    valid = 1;
    return TRUE;
}

}  // namespace

// Each group of fields is compared with the cached line and only changed groups are written; an
// invalid cache sends all four records. The line's colour is cached too, but a change in it alone
// writes nothing.
BOOL SetLineState(DeviceRecord* record, const LineState& line) {
    StateCaches& caches = record->caches;
    const bool all = !caches.lineValid;
    OutputStream* stream = &record->stream;
    if ((all || !SameWidthAndDash(caches.line, line)) && !WriteLineWidthRecord(stream, line)) return FALSE;
    if ((all || caches.line.dashOffset != line.dashOffset) && !WriteDashUnitRecord(stream, line)) return FALSE;
    if ((all || caches.line.endCap != line.endCap) && !WriteEndCapRecord(stream, line)) return FALSE;
    if ((all || !SameJoin(caches.line, line)) && !WriteJoinRecord(stream, line)) return FALSE;
    // The copy has to wait until here, because every comparison above reads the old cached line.
    caches.line = line;
    caches.lineValid = 1;
    return TRUE;
}

BOOL SetRop(DeviceRecord* record, uint8_t rop) {
    // The cache keeps the code as the caller gave it, before the writer turns 0xF0 into 0xCC.
    // Going from 0xF0 to 0xCC therefore writes a second, identical record.
    return SetByteState(record, record->caches.ropValid, record->caches.rop, rop, WriteRopRecord);
}

BOOL SetPaintMode(DeviceRecord* record, uint8_t mode) {
    return SetByteState(record, record->caches.paintModeValid, record->caches.paintMode, mode, WritePaintModeRecord);
}

BOOL SetBrush(DeviceRecord* record, const RealizedBrush* brush) {
    if (!brush) return FALSE;
    StateCaches& caches = record->caches;
    // The record is skipped only for a solid brush after a solid brush. A pattern is sent every
    // time, since the cache holds just kind and origin and cannot tell two patterns apart.
    const bool send = !caches.brushValid || brush->kind != kBrushSolid || brush->kind != caches.brushKind;
    if (send && !WriteBrushRecord(&record->stream, brush)) return FALSE;
    // Kind and origin are stored even when nothing was sent, so the cache follows the latest
    // brush.
    caches.brushKind = brush->kind;
    caches.brushOrigin[0] = brush->originX;
    caches.brushOrigin[1] = brush->originY;
    caches.brushValid = 1;
    return TRUE;
}

BOOL SetColourState(DeviceRecord* record, const ColourState& state, ColourState* current) {
    StateCaches& caches = record->caches;
    if (!caches.colourValid || !SameColour(caches.colour, state)) {
        if (!WriteColourRecord(&record->stream, state)) return FALSE;
        caches.colour = state;
        caches.colourValid = 1;
    }
    // The caller gets the cached state, not its own argument. After a match, fields outside the
    // comparison, such as extraFlag and mix, still hold the values of the call that last wrote the
    // record.
    if (current) *current = caches.colour;
    return TRUE;
}

uint8_t RopToDevice(ULONG value) {
    static constexpr std::array<uint8_t, 17> kDeviceRops = {
        0xCC, 0xFF, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x00,
    };
    // Only the low byte selects the entry: 0x0D02 gives index 2 and so 0x11. Index 0 and indexes
    // from 17 up give 0xCC.
    const size_t index = value & 0xFF;
    return index < kDeviceRops.size() ? kDeviceRops[index] : 0xCC;
}

}  // namespace tavl::gr
