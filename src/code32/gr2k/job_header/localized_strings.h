// The renderer's LocalizedStringTable: texts the user interface hands over at the start of each
// document (escape 122), one row per option value of the page-form setting that prints them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl::gr {

// One row, 526 bytes little-endian, the same in the escape's payload and in the table.
struct LocalizedStringRow {
    uint16_t optionValue;  // 0 marks the end row
    uint16_t stringId;     // string of the language resource DLL
    WCHAR text[261];       // at most 260 characters and a terminator
};
static_assert(sizeof(LocalizedStringRow) == 526);
static_assert(offsetof(LocalizedStringRow, text) == 4);

// The process's table: three rows and the end row; the texts are empty when the library loads.
LocalizedStringRow* LocalizedStringTable();

// For each row of the renderer's table up to its end row, the wide text of the received row at the
// same position replaces the row's text (cut to 260 characters and terminated).
void CopyLocalizedStrings(LocalizedStringRow* rendererTable, const LocalizedStringRow* receivedTable);

// The row of an option value in the process's table; null when the table has none.
LocalizedStringRow* FindLocalizedString(uint16_t optionValue);

}  // namespace tavl::gr
