// The custom paper-size slot table.
#include "common/settings/free_size_slots.h"

namespace tavl {
namespace {

constexpr FreeSizeSlot kFreeSizeSlots[kFreeSizeSlotCount + 1] = {
    {0, 384},
    {1, 385},
    {2, 386},
    {3, 387},
    {4, 388},
    {5, 389},
    {6, 390},
    {7, 391},
    {8, 392},
    {9, 393},
    {10, 256},
    {11, 448},
    {0, 0},
};

constexpr bool SlotsAreInOrder() {
    for (int i = 0; i < kFreeSizeSlotCount; ++i) {
        if (kFreeSizeSlots[i].slot != i || kFreeSizeSlots[i].paperCode == 0) return false;
    }
    return kFreeSizeSlots[kUserFreeSizeCount - 1].paperCode == kLastUserPaperCode;
}
static_assert(SlotsAreInOrder());

}  // namespace

const FreeSizeSlot* GetFreeSizeSlotTable() { return kFreeSizeSlots; }

}  // namespace tavl
