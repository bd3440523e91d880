// Whether a setting or option can be offered: collation, the custom-function bits of the printer
// configuration, the model's feature switches, and the trays the device reports.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Whether switch n (1-8) of the model's feature-switch table is on; FALSE outside 1-8.
bool IsModelFeatureOn(int n);
// The value of a custom-function bit setting 1296-1327 (wdmCustomFunc0-31); 0 for any other id.
int GetCustomFunctionFlag(PrinterContext* context, uint16_t settingId);
// Whether the selectable values of tdmSortType (119) offer collation: at least one, and not the
// single value 0.
bool IsCollateAvailable(PrinterContext* context);
// The collation answer for a list of selectable sort values.
bool IsCollateOffered(const uint32_t* values, uint32_t count);
// Stores a tray's value reported by the device query.
void SetTrayPaperItem(uint32_t deviceTrayCode, uint16_t settingId, LONG_PTR value, PrinterContext* context);

}  // namespace tavl
