// Path records: a path's subpaths with their points in the engine's 28.4 fixed point, Bézier
// curves as they are, preceded by a header with the path kind, bounds and the device's work
// estimate.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/winddi_path.h"

namespace tavl::gr {

struct DeviceRecord;

// The path as one record of the kind (a stroke of several closed figures: one record per
// subpath); null on failure, and then nothing of the record is left in the stream.
void* WritePathRecord(DeviceRecord* record, PATHOBJ* path, uint8_t kind);
// One record per subpath; the last one, or null on failure (nothing of the failed record left).
void* WriteSubpathRecords(DeviceRecord* record, PATHOBJ* path, uint8_t kind);
// The path's encoding into a caller's buffer of capacity bytes, each point moved by (dx, dy): a
// u32 work estimate, then the subpaths. The byte length rounded up to 4, or 0 when a batch is
// empty or malformed or the encoding does not fit. closed is set when a figure was closed.
size_t PathToPoints(DeviceRecord* record, PATHOBJ* path, uint32_t* closed, uint8_t* buffer, size_t capacity,
                    int32_t dx, int32_t dy);

}  // namespace tavl::gr
