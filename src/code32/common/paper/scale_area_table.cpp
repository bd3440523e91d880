// The built-in duplex scale areas per paper and their keys in "TAVLAREA.ini".
#include "common/paper/scale_area_table.h"

#include <atomic>

namespace tavl {
namespace {

// Shared by every context of the process without a lock; each area is read and written whole
// (atomically), so contexts on other threads see either value, never a torn one.
ScaleAreaRow scaleAreas[] = {
    {8, 2792},
    {9, 1932},
    {11, 1258},
    {70, 892},
    {43, 850},
    {82, 1302},
    {12, 2390},
    {13, 1638},
    {88, 1177},
    {1, 1987},
    {5, 1987},
    {6, 1190},
    {3, 2622},
    {73, 1104},
    {74, 827},
    {71, 2207},
    {91, 966},
    {36, 1012},
    {7, 1694},
    {514, 1869},
    {513, 1928},
    {14, 1986},
    {517, 2456},
    {93, 1794},
    {20, 964},
    {37, 905},
    {31, 1048},
    {28, 1490},
    {27, 1012},
    {0, 0},
};
// Both searches stop at paper 0, so the {0, 0} row must stay last; a row behind it would never be
// found. A new paper needs a row here and in kScaleAreaKeys, with both counts raised.
static_assert(sizeof scaleAreas / sizeof scaleAreas[0] == 29 + 1);

// Rows are matched by paper number and not by position, so the order may differ from that of
// scaleAreas.
constexpr ScaleAreaKeyRow kScaleAreaKeys[] = {
    {1, u"ScaleArea_LT"},
    {3, u"ScaleArea_TAB"},
    {5, u"ScaleArea_LG"},
    {6, u"ScaleArea_HLT"},
    {7, u"ScaleArea_EXEC"},
    {8, u"ScaleArea_A3"},
    {9, u"ScaleArea_A4"},
    {11, u"ScaleArea_A5"},
    {12, u"ScaleArea_B4"},
    {13, u"ScaleArea_B5"},
    {14, u"ScaleArea_FOLIO"},
    {20, u"ScaleArea_ENV10"},
    {27, u"ScaleArea_ENVDL"},
    {28, u"ScaleArea_ENVC5"},
    {31, u"ScaleArea_ENVC6"},
    {36, u"ScaleArea_ITALY"},
    {37, u"ScaleArea_ENVMO"},
    {43, u"ScaleArea_POST"},
    {70, u"ScaleArea_A6"},
    {71, u"ScaleArea_KAKU2"},
    {73, u"ScaleArea_CHOU3"},
    {74, u"ScaleArea_CHOU4"},
    {82, u"ScaleArea_DBLPOST"},
    {88, u"ScaleArea_B6"},
    {91, u"ScaleArea_YOU4"},
    {93, u"ScaleArea_P16K"},
    {513, u"ScaleArea_FOOL"},
    {514, u"ScaleArea_FGL"},
    {517, u"ScaleArea_8K"},
    {0, nullptr},
};
static_assert(sizeof kScaleAreaKeys / sizeof kScaleAreaKeys[0] == 29 + 1);

// Returns a pointer into the shared table itself, so that a store through it is seen by later
// reads. Paper 0 is the end mark and gives null, which keeps StoreScaleArea off the last row.
ScaleAreaRow* FindScaleAreaRow(uint16_t paper) {
    if (paper == 0) return nullptr;
    for (ScaleAreaRow* row = scaleAreas; row->paper != 0; ++row) {
        if (row->paper == paper) return row;
    }
    return nullptr;
}

}  // namespace

const ScaleAreaRow* GetScaleAreaTable() { return scaleAreas; }

uint32_t FindScaleArea(uint16_t paper) {
    ScaleAreaRow* row = FindScaleAreaRow(paper);
    // Relaxed order is enough because the area stands alone and announces no other data. Paper 9
    // gives 1932 until a store replaces it; 0 can mean an unknown paper or a stored 0.
    return row ? std::atomic_ref<uint32_t>(row->area).load(std::memory_order_relaxed) : 0;
}

void StoreScaleArea(uint16_t paper, uint32_t area) {
    if (ScaleAreaRow* row = FindScaleAreaRow(paper)) {
        std::atomic_ref<uint32_t>(row->area).store(area, std::memory_order_relaxed);
    }
}

// Paper 0 gives null because the loop ends before comparing the last row. The key is a string
// literal, so it stays valid and must not be freed.
const WCHAR* FindScaleAreaKey(uint16_t paper) {
    for (const ScaleAreaKeyRow* row = kScaleAreaKeys; row->paper != 0; ++row) {
        if (row->paper == paper) return row->key;
    }
    return nullptr;
}

}  // namespace tavl
