// The device's clip: a one-entry cache of the clip last written (a rectangle or a path region),
// and the selection of a clip object's region before each drawing record.
#pragma once

#include <cstdint>

#include "platform/engine/winddi.h"

namespace tavl::gr {

struct DeviceRecord;

// The 32-byte clip-state record of a device (from its pool).
struct ClipCache {
    uint32_t valid;
    uint32_t clipId;  // the CLIPOBJ's iUniq
    uint32_t result;  // non-zero: a clip record was written
    uint32_t kind;    // 0 none, 1 rectangle, 3 path
    RECTL rect;       // kind 1
};
static_assert(sizeof(ClipCache) == 32);

enum : uint32_t {
    kClipNone = 0,
    kClipRectangle = 1,
    kClipPath = 3,
};

// The device's cache (pool, all 0), and its release.
void* CreateClipCache(DeviceRecord* record);
void FreeClipCache(DeviceRecord* record, void* cache);
// The start of a page: the valid flag cleared, the kind kept.
void ResetClipCache(void* cache);
// The stored result when the cache is valid and holds this clip; 0 otherwise.
uint32_t FindCachedClip(const void* cache, uint32_t id, uint32_t kind, const RECTL* rect);
void StoreCachedClip(void* cache, uint32_t id, uint32_t result, uint32_t kind, const RECTL* rect);

// Brings the device's clip up to the clip object (null: none): a rectangle record, a path record
// of a complex region, or a clip reset, each only when it differs from the one in force. -1 when a
// record could not be written (the hook then fails rather than draw unclipped), else 0 or a
// non-zero marker of the record written.
int SelectClipRegion(DeviceRecord* record, CLIPOBJ* clip);

}  // namespace tavl::gr
