// The level tables of the application API.
#include "exclude/api_levels.h"

#include <array>

namespace tavl::exc {
namespace {

// Turns an API level into the item ids that exist there, and an id into a row index or a bitmap
// bit. A level is clamped before it indexes the count table, so the lookups take any number
// without reading outside it. The bit helpers do not use the table; they share one bit order, so a
// bit set by one is found by the other.
constexpr size_t kLevelRows = kHighestApiLevel + 1;

// One row per level 0-12: {status counts}, {capability counts}.
struct ApiLevelRow {
    ApiLevelCounts status;
    ApiLevelCounts caps;
};
constexpr std::array<ApiLevelRow, kLevelRows> kApiLevelCountTable = {{
    {{0, 0}, {0, 0}},
    {{35, 35}, {55, 55}},
    {{35, 35}, {56, 56}},
    {{35, 35}, {56, 56}},
    {{36, 36}, {57, 57}},
    {{36, 36}, {57, 57}},
    {{45, 264}, {69, 275}},
    {{46, 264}, {70, 275}},
    {{47, 264}, {71, 275}},
    {{47, 264}, {71, 275}},
    {{54, 269}, {83, 282}},
    {{56, 269}, {86, 282}},
    {{60, 269}, {92, 282}},
}};
static_assert(kApiLevelCountTable.back().status.secondBlock == kHighestStatusId);
static_assert(kApiLevelCountTable.back().caps.secondBlock == kHighestCapsId);

}  // namespace

int32_t ClampApiLevel(int64_t level) {
    if (level < kLowestApiLevel) return kLowestApiLevel;
    if (level > kHighestApiLevel) return kHighestApiLevel;
    return static_cast<int32_t>(level);
}

ApiLevelCounts GetApiLevelCounts(ApiItemKind kind, int32_t level) {
    const ApiLevelRow& row = kApiLevelCountTable[static_cast<size_t>(ClampApiLevel(level))];
    return kind == ApiItemKind::Caps ? row.caps : row.status;
}

int32_t FindApiRowIndex(ApiItemKind kind, int32_t level, uint32_t id, bool* secondBlock) {
    const ApiLevelCounts counts = GetApiLevelCounts(kind, level);
    // Ids in the gap between the blocks reach the -1 below. At level 6, status ids 1-45 give rows
    // 0-44 and 257-264 give rows 0-7, while 46 and 256 have no row.
    if (id >= 1 && id <= counts.firstBlock && id < kSecondBlockFirstId) {
        if (secondBlock) *secondBlock = false;
        return static_cast<int32_t>(id - 1);
    }
    if (id >= kSecondBlockFirstId && id <= counts.secondBlock) {
        if (secondBlock) *secondBlock = true;
        return static_cast<int32_t>(id - kSecondBlockFirstId);
    }
    return -1;
}

bool TestIdBit(const uint8_t* bits, size_t bytes, uint32_t id) {
    if (!bits || id == 0 || (id - 1) / 8 >= bytes) return false;
    // Id 10 is at byte 9 >> 3 = 1 under 0x80 >> 1 = 0x40.
    return (bits[(id - 1) >> 3] & (0x80u >> ((id - 1) & 7))) != 0;
}

void SetIdBit(uint8_t* bits, size_t bytes, uint32_t id) {
    if (!bits || id == 0 || (id - 1) / 8 >= bytes) return;
    bits[(id - 1) >> 3] |= static_cast<uint8_t>(0x80u >> ((id - 1) & 7));
}

}  // namespace tavl::exc
