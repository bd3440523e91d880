// The paper sizes the model lists per region, and the settings tied to a page and control.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The zero-ended list of paper codes: the part for the A4 and Letter regions, the separator
// kListedPaperSeparator, then the part for the others.
constexpr int32_t kListedPaperSeparator = 1027;
const int32_t* GetListedPaperSizes();
// Whether the paper is listed for the regional output paper: the part before the separator when
// the regional paper is A4 (9) or Letter (1), the part after it otherwise.
bool IsPaperListedForRegion(LONG_PTR regionalPaper, LONG_PTR paper);
// IsPaperListedForRegion with the context's regional output paper.
bool IsListedPaperSize(PrinterContext* context, LONG_PTR paper);

// {setting id, page id, control id}; a zero row ends the table.
struct ItemPageControlRow {
    int16_t settingId;
    int16_t pageId;
    int16_t controlId;
};
const ItemPageControlRow* GetItemPageControlTable();
int GetItemPageControlCount();  // 7

}  // namespace tavl
