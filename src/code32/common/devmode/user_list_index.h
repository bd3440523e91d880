// Which entry of the user's stamp and quality lists the current settings use.
#pragma once

namespace tavl {

struct PrinterContext;

// tdmWmID (setting 118) while the stamp is on (tdmFuncSelectWaterMark, 60); else -1.
int GetActiveStampIndex(PrinterContext* context);
// The option value of tdmUserPrintMacro (179) minus 135 while tdmUseUserMacro (176) is 1; else -1.
int GetActiveQualityIndex(PrinterContext* context);

}  // namespace tavl
