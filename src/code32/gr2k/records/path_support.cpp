// The path records' reservations and point encoders.
#include "gr2k/records/path_support.h"

#include <cstring>

#include "gr2k/device_record.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/stream/output_stream.h"

namespace tavl::gr {
namespace {

// The largest bound: the record's length field and the stream's reservations are 32-bit.
constexpr size_t kMaxPathBound = 0x7FFF0000;

uint8_t* PutI32(uint8_t* slot, int32_t value) {
    std::memcpy(slot, &value, sizeof value);
    return slot + sizeof value;
}

// A coordinate moved by an offset, wrapping as the device's 32-bit arithmetic does.
int32_t Moved(FIX value, int32_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(offset));
}

uint8_t* PutPoint(uint8_t* slot, const POINTFIX& point, int32_t dx, int32_t dy) {
    slot = PutI32(slot, Moved(point.x, dx));
    return PutI32(slot, Moved(point.y, dy));
}

// The figure's start point when the batch begins one; answers the index of the next point.
ULONG PutFigureStart(uint8_t*& slot, const PATHDATA& data, int32_t dx, int32_t dy) {
    if (!(data.flags & PD_BEGINSUBPATH) || data.count == 0) return 0;
    slot = PutPoint(slot, data.pptfx[0], dx, dy);
    return 1;
}

}  // namespace

size_t PathRecordBound(size_t headerBytes, size_t n) {
    // Each curve: a segment-count word and up to three points of 12 bytes, plus the start point.
    if (n > kMaxPathBound / 64) return 0;
    return RoundUp4(headerBytes + 4 * n + RoundUp4((3 * n + 1) * 12));
}

void* ReservePathRecord(DeviceRecord* record, size_t n, size_t* size) {
    const size_t bound = PathRecordBound(kPathHeaderBytes, n);
    if (bound == 0) return nullptr;
    void* header = ReserveStreamBytes(&record->stream, bound);
    if (header && size) *size = bound;
    return header;
}

void* AllocPathScratch(DeviceRecord* record, size_t n) {
    const size_t bound = PathRecordBound(4, n);
    return bound ? AllocFromPool(record->pool, bound) : nullptr;
}

uint8_t* PathPointsStart(void* header) { return static_cast<uint8_t*>(header) + kPathHeaderBytes; }

uint8_t* EncodeLinePoints(uint8_t* slot, const PATHDATA& data, uint32_t pointWord, int32_t dx, int32_t dy) {
    for (ULONG i = PutFigureStart(slot, data, dx, dy); i < data.count; ++i) {
        slot = PutI32(slot, static_cast<int32_t>(pointWord));
        slot = PutPoint(slot, data.pptfx[i], dx, dy);
    }
    return slot;
}

uint8_t* EncodeBezierPoints(uint8_t* slot, const PATHDATA& data, int32_t dx, int32_t dy) {
    for (ULONG i = PutFigureStart(slot, data, dx, dy); i + 3 <= data.count; i += 3) {
        slot = PutI32(slot, 1);
        for (ULONG k = 0; k < 3; ++k) slot = PutPoint(slot, data.pptfx[i + k], dx, dy);
    }
    return slot;
}

}  // namespace tavl::gr
