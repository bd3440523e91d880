// The renderer's LocalizedStringTable: texts the user interface hands over at the start of each
// document (escape 122), one row per option value of the page-form setting that prints them.
#pragma once

#include "common/escapes/localized_strings_escape.h"

namespace tavl::gr {

// The process's table: three rows and the end row; the texts are empty when the library loads.
LocalizedStringRow* LocalizedStringTable();

// For each row of the renderer's table up to its end row, the wide text of the received row at the
// same position replaces the row's text (cut to 260 characters and terminated).
void CopyLocalizedStrings(LocalizedStringRow* rendererTable, const LocalizedStringRow* receivedTable);

// The row of an option value in the process's table; null when the table has none.
LocalizedStringRow* FindLocalizedString(uint16_t optionValue);

}  // namespace tavl::gr
