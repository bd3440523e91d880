// The levels of the versioned application API: which item ids exist at which level, and the id
// bitmaps (most significant bit first) that say which of them a printer supports.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tavl/tavldrv.h"

namespace tavl::exc {

constexpr int32_t kLowestApiLevel = 0;
constexpr int32_t kHighestApiLevel = TAVLDRV_API_VERSION;
// The level a process works at until a printer says otherwise, and the model's own level.
constexpr int32_t kInitialEffectiveLevel = 3;
constexpr int32_t kInitialDriverLevel = 12;
// Ids of the second block start here.
constexpr uint32_t kSecondBlockFirstId = 257;
constexpr uint32_t kHighestCapsId = TAVLDRV_CAPS_LAST;
constexpr uint32_t kHighestStatusId = TAVLDRV_STATUS_LAST;
// One bit per id 1-512.
constexpr size_t kIdBitmapBytes = TAVLDRV_BITMAP_SIZE;
// The status-support bitmap and the change report below level 6.
constexpr size_t kIdBitmapBytesBelow6 = TAVLDRV_BITMAP_SIZE_BELOW_6;

enum class ApiItemKind : uint8_t { Caps, Status };

// The highest id of each block at a level (a second-block value below 257: no id of that block).
struct ApiLevelCounts {
    uint32_t firstBlock;
    uint32_t secondBlock;
};

// Any level, negative or above 12, into 0-12.
int32_t ClampApiLevel(int64_t level);
// The row of the level's counts (the level clamped first).
ApiLevelCounts GetApiLevelCounts(ApiItemKind kind, int32_t level);
// The row index of an id within its block at a level: first block id - 1, second block id - 257;
// -1 when the id has no row there. secondBlock receives which block it is.
int32_t FindApiRowIndex(ApiItemKind kind, int32_t level, uint32_t id, bool* secondBlock);

// The bit of id n at byte (n - 1) >> 3 under 0x80 >> ((n - 1) & 7); ids outside 1 to 8 * bytes are
// never set and test false.
bool TestIdBit(const uint8_t* bits, size_t bytes, uint32_t id);
void SetIdBit(uint8_t* bits, size_t bytes, uint32_t id);

}  // namespace tavl::exc
