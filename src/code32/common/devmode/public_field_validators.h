// Validators of the public DEVMODE fields that the merge of a caller's device mode applies.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Each asks the model first (the field's setting through ValidateSettingValue, for dmOrientation
// ValidateSettingValueOrReset): an answer of 1 accepts, 0 refuses. When the model does not name or
// compile the setting, the field's fixed test below decides (dmPaperSize: refused). TRUE / FALSE.
int ValidateDmDefaultSource(LONG_PTR value, PrinterContext* context);
int ValidateDmOrientation(LONG_PTR value, PrinterContext* context);
int ValidateDmPaperSize(LONG_PTR value, PrinterContext* context);
int ValidateDmPrintQuality(LONG_PTR value, PrinterContext* context);
int ValidateDmDuplex(LONG_PTR value, PrinterContext* context);
int ValidateDmColor(LONG_PTR value, PrinterContext* context);
int ValidateDmTTOption(LONG_PTR value, PrinterContext* context);
int ValidateDmICMMethod(LONG_PTR value, PrinterContext* context);
int ValidateDmICMIntent(LONG_PTR value, PrinterContext* context);
int ValidateDmMediaType(LONG_PTR value, PrinterContext* context);
int ValidateDmDitherType(LONG_PTR value, PrinterContext* context);
// Every form name is accepted here; forms are matched by the merge.
int ValidateDmFormName(const WCHAR* name, PrinterContext* context);

// Fixed tests ("listed": the build's value list of that setting holds the value).
BOOL IsDefaultSourceCode(LONG_PTR value);    // 1..15 as a signed 16-bit number, or listed for 13
BOOL IsCodeOneOrTwo(LONG_PTR value);         // 1 or 2
BOOL IsStandardPaperCode(LONG_PTR value);    // 1..118 as a signed 16-bit number, or listed for 8
BOOL IsListedPrintQuality(LONG_PTR value);   // listed for 14
BOOL IsDmResCode(LONG_PTR value);            // -4..-1, the DMRES_ print-quality codes
BOOL IsDuplexCode(LONG_PTR value);           // 1..3
BOOL IsTTOptionCode(LONG_PTR value);         // 1..4
BOOL IsICMMethodCode(LONG_PTR value);        // 1..4, or listed for 27
BOOL IsICMIntentCode(LONG_PTR value);        // 1, 2, or listed for 28
BOOL IsMediaTypeCode(LONG_PTR value);        // 1..3, or listed for 29
BOOL IsDitherTypeCode(LONG_PTR value);       // 1..4, 10, or listed for 30

}  // namespace tavl
