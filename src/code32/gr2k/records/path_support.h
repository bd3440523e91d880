// What the path records need from the command records: an upper-bound reservation for a path of
// n curves (given back with CommitRecordEnd once filled), a scratch block of the same bound, and
// the point encoders. Points are i32 pairs in the engine's 28.4 fixed point, moved by dx, dy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/winddi_path.h"

namespace tavl::gr {

struct DeviceRecord;

// The bytes of a path header in front of its points.
inline constexpr size_t kPathHeaderBytes = 28;

// The upper bound of a path of n curves behind a header of headerBytes, rounded up to 4; 0 when
// it does not fit 32 bits.
size_t PathRecordBound(size_t headerBytes, size_t n);
// Reserves the bound for n curves in the record's stream and reports it in size; null on failure.
void* ReservePathRecord(DeviceRecord* record, size_t n, size_t* size);
// The same bound with a 4-byte header, from the record's pool (FreeToPool gives it back).
void* AllocPathScratch(DeviceRecord* record, size_t n);
// The first point slot behind a path header.
uint8_t* PathPointsStart(void* header);
// Writes the batch's line points: a figure's start point as {x, y}, every further point as
// {point word, x, y}. Answers the next free slot.
uint8_t* EncodeLinePoints(uint8_t* slot, const PATHDATA& data, uint32_t pointWord, int32_t dx, int32_t dy);
// Writes the batch's Bézier points: a figure's start point as {x, y}, then each group of three
// points as {1, x1, y1, x2, y2, x3, y3}. Answers the next free slot.
uint8_t* EncodeBezierPoints(uint8_t* slot, const PATHDATA& data, int32_t dx, int32_t dy);

}  // namespace tavl::gr
