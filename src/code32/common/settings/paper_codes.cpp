// Paper-code predicates over the custom-size slot table.
#include "common/settings/paper_codes.h"

#include "common/settings/free_size_slots.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// The slot of a paper code among the first `rows` rows of the slot table; -1 when none. The walk
// never passes the table's own rows, whatever count it is asked for.
int FindSlotOfPaper(LONG_PTR paper, int rows) {
    if (paper == 0) return -1;
    const FreeSizeSlot* table = GetFreeSizeSlotTable();
    for (int i = 0; i < rows && i < kFreeSizeSlotCount && table[i].paperCode != 0; ++i) {
        if (table[i].paperCode == paper) return table[i].slot;
    }
    return -1;
}

int UserSlotOfSetting(PrinterContext* context, uint16_t id) {
    return FindSlotOfPaper(GetItemValue(context, id), kUserFreeSizeCount);
}

}  // namespace

bool IsSameSizeOutputPaper(LONG_PTR code) { return code == kSameSizeOutputPaper; }

bool IsCustomPaperSize(LONG_PTR code) {
    return (code >= kFirstUserPaperCode && code <= kLastUserPaperCode) || code == kPrintCustomPaperCode ||
           code == kDevModeCustomPaperCode;
}

bool FindFreeSizePaper(PrinterContext*, LONG_PTR paper) { return FindSlotOfPaper(paper, kFreeSizeSlotCount) >= 0; }

int GetFreeSizeIndexOfPaper(PrinterContext* context) { return UserSlotOfSetting(context, kSettingPaperSize); }

int GetFreeSizeIndexOfOutputPaper(PrinterContext* context) { return UserSlotOfSetting(context, kSettingOutPaperSize); }

}  // namespace tavl
