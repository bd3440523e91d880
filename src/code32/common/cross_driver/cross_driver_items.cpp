// The settings an application's request may write, and their request-mask bits.
#include "common/cross_driver/cross_driver_items.h"

#include <iterator>

#include "common/rules/action_list.h"
#include "common/rules/rules_items.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

// Ties setting ids to request-mask bits through one table: the position of an id is its bit, so
// 620 is bit 0 and 173 is bit 18. Each write returns the bit of its setting; the caller joins the
// bits and passes them back to run the actions, after all values are in place.
constexpr uint16_t kListEnd = 0xFFFF;

// Moving an entry changes both its bit and its turn in the action run; kListEnd must stay last
// because the loops stop there.
constexpr uint16_t kCrossDriverItems[] = {
    620,  // tdmJobStacker
    38,   // tdmDstResolutionW
    46,   // tdmOutPaperSize
    53,   // tdmOutputTrayID
    55,   // tdmFuncSelectScale
    56,   // tdmFuncSelectNup
    58,   // tdmFuncSelectDuplex
    61,   // tdmFuncSelectSort
    62,   // tdmFuncSelectPunch
    63,   // tdmFuncSelectStaple
    87,   // tdmScaleType
    89,   // tdmScaleH
    91,   // tdmNUPPOSTKind
    92,   // tdmNUPType
    94,   // tdmDuplexType
    119,  // tdmSortType
    120,  // tdmPunchType
    121,  // tdmStapleType
    173,  // tdmExtPrintArea
    kListEnd,
};
static_assert(std::size(kCrossDriverItems) == 20, "19 settings fit the low bits of the mask");

}  // namespace

const uint16_t* GetCrossDriverItemList() { return kCrossDriverItems; }

int FindCrossDriverItem(uint16_t id) {
    for (int position = 0; kCrossDriverItems[position] != kListEnd; ++position) {
        if (kCrossDriverItems[position] == id) return position;
    }
    return -1;
}

uint32_t SetCrossDriverItem(PrinterContext* context, uint16_t id, LONG_PTR value) {
    const int position = FindCrossDriverItem(id);
    if (position < 0) return 0;
    SetItemValue(context, id, value);
    return 1u << position;
}

void RunCrossDriverItemActions(PrinterContext* context, uint32_t mask) {
    for (int position = 0; kCrossDriverItems[position] != kListEnd; ++position) {
        if (!(mask & (1u << position))) continue;
        // A marked setting with no active item is skipped; its value stays written.
        if (const ImageRecord item = FindActiveImageItem(context, kCrossDriverItems[position])) {
            RunItemActions(item, context);
        }
    }
}

}  // namespace tavl
