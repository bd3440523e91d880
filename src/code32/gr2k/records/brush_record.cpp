// The brush-pattern record (0x40).
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/command_records.h"
#include "gr2k/records/record_bytes.h"

namespace tavl::gr {
namespace {

// The pattern sizes the device takes; any other size is sent as 0 without data.
bool IsDevicePatternSize(uint16_t size) { return size == 16 || size == 32 || size == 64; }

struct PatternData {
    bool valid;
    bool twentyFourBit;
    size_t bytes;
};

// What a brush sends: none for a solid brush, one bit per pixel for kind 2, one bit or three bytes
// per pixel for kind 3; any other kind or depth is not sendable.
PatternData PatternOf(const RealizedBrush& brush) {
    const size_t pixels = size_t{brush.size} * brush.size;
    const size_t sendable = IsDevicePatternSize(brush.size) ? 1 : 0;
    switch (brush.kind) {
        case kBrushSolid: return {true, false, 0};
        case kBrushOneBitPattern: return {true, false, sendable * pixels / 8};
        case kBrushPattern:
            if (brush.bitsPerPixel == 1) return {true, false, sendable * pixels / 8};
            if (brush.bitsPerPixel == 24) return {true, true, sendable * pixels * 3};
            return {false, false, 0};
        default: return {false, false, 0};
    }
}

}  // namespace

void* WriteBrushRecord(OutputStream* stream, const RealizedBrush* brush) {
    if (!brush) return nullptr;
    const PatternData pattern = PatternOf(*brush);
    if (!pattern.valid) return nullptr;
    const size_t size = (pattern.bytes + sizeof(BrushRecordHeader) + 3) & ~size_t{3};
    uint8_t* bytes = ReserveRecord(stream, size);
    if (!bytes) return nullptr;
    uint8_t flags = 0;
    if (pattern.twentyFourBit) flags |= kBrushFlag24Bit;
    if (brush->hostIcm) flags |= kBrushFlagHostIcm;
    if (pattern.bytes) flags |= kBrushFlagPattern;
    const uint8_t patternSize = brush->kind != kBrushSolid && IsDevicePatternSize(brush->size) ? static_cast<uint8_t>(brush->size) : 0;
    PutHeader(bytes, BrushRecordHeader{kOpBrush, flags, patternSize, 1, static_cast<uint16_t>(pattern.bytes)});
    if (pattern.bytes) std::memcpy(bytes + sizeof(BrushRecordHeader), BrushPattern(brush), pattern.bytes);
    return bytes;
}

}  // namespace tavl::gr
