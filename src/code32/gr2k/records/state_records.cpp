// The drawing-state records: colour, raster operation, paint mode, the line records, clip reset.
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/command_records.h"
#include "gr2k/records/record_bytes.h"

namespace tavl::gr {
namespace {

// Shared by the records that consist of an opcode and one operand; the last two bytes stay 0, and
// null from a failed reservation passes straight to the caller.
void* WriteByteRecord(OutputStream* stream, uint8_t opcode, uint8_t operand) {
    uint8_t* bytes = ReserveRecord(stream, sizeof(ByteRecord));
    if (bytes) PutHeader(bytes, ByteRecord{opcode, operand, {}});
    return bytes;
}

// Caps and joins the device knows are 1 and 2; everything else is its default, 0.
uint8_t CapOrJoinByte(int16_t value) { return value == 1 || value == 2 ? static_cast<uint8_t>(value) : 0; }

}  // namespace

// The optional parts are packed without gaps, so the flags byte is what tells a reader which of
// them are present and where they lie.
void* WriteColourRecord(OutputStream* stream, const ColourState& state) {
    const bool pattern = state.colourKind == 2;
    const bool background = state.backgroundFlag != 0;
    // The sizes are 8 bytes for the colour alone, 12 with one optional part (10 rounded up) and 16
    // with both (13 rounded up).
    const size_t size = RoundUp4(kColourRecordFixedBytes + (pattern ? 3 : 0) + (background ? 3 : 0));
    uint8_t* bytes = ReserveRecord(stream, size);
    if (!bytes) return nullptr;
    uint8_t flags = kColourFlagBase;
    if (pattern) flags |= kColourFlagPattern;
    if (background) flags |= kColourFlagBackground;
    if (state.modeWord == 2) flags |= kColourFlagText;
    if (state.extraFlag) flags |= kColourFlagExtra;
    bytes[0] = kOpColour;
    // One byte is enough for the length, as the largest record is 16 bytes.
    bytes[1] = static_cast<uint8_t>(size);
    bytes[2] = flags;
    PutColour24(bytes + 4, state.colour);
    // The pattern id goes to byte 7. The background colour follows at byte 10, or takes byte 7
    // itself when there is no pattern, so the pattern must be written first.
    size_t at = kColourRecordFixedBytes;
    if (pattern) PutColour24(bytes + at, state.patternId), at += 3;
    if (background) PutColour24(bytes + at, state.backgroundColour);
    return bytes;
}

void* WriteRopRecord(OutputStream* stream, uint8_t rop) {
    // The device has no PATCOPY of its own: a pattern copy is sent as a source copy.
    return WriteByteRecord(stream, kOpRop, rop == 0xF0 ? 0xCC : rop);
}

void* WritePaintModeRecord(OutputStream* stream, uint8_t mode) { return WriteByteRecord(stream, kOpPaintMode, mode); }

void* WriteLineWidthRecord(OutputStream* stream, const LineState& line) {
    uint8_t* bytes = ReserveRecord(stream, sizeof(LineWidthRecord));
    if (bytes) {
        // The dash unit is cut to its low byte, which holds its stated range of 1 to 255.
        PutHeader(bytes, LineWidthRecord{kOpLineWidth, static_cast<uint8_t>(line.dashUnit),
                                         static_cast<uint16_t>(line.width), line.dashPattern});
    }
    return bytes;
}

void* WriteDashUnitRecord(OutputStream* stream, const LineState& line) {
    // Opcode 0x34 carries the dash offset; the dash unit itself travels in the 0x33 record beside
    // the width.
    return WriteByteRecord(stream, kOpDashOffset, static_cast<uint8_t>(line.dashOffset));
}

void* WriteEndCapRecord(OutputStream* stream, const LineState& line) {
    return WriteByteRecord(stream, kOpEndCap, CapOrJoinByte(line.endCap));
}

void* WriteJoinRecord(OutputStream* stream, const LineState& line) {
    uint8_t* bytes = ReserveRecord(stream, sizeof(JoinRecord));
    // The miter limit is sent with every join value, not just with miter joins.
    if (bytes) PutHeader(bytes, JoinRecord{kOpJoin, CapOrJoinByte(line.join), {}, line.miterLimit});
    return bytes;
}

void* WriteClipResetRecord(OutputStream* stream) { return WriteByteRecord(stream, kOpClipReset, 0); }

void* WritePageEndRecord(OutputStream* stream) { return WriteByteRecord(stream, kOpPageEnd, 0); }

}  // namespace tavl::gr
