// Operations of other areas that the job-control exchange calls.
#pragma once

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in job_control_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// User-code provider: the printer's user-code settings (tdmLogCodeUse, tdmLogCode) loaded from the
// printer data of a shared printer, else from the common-module INI. 1 loaded; 0 for a remote
// printer or on allocation failure.
int LoadPrinterUserCode(PrinterContext* context);

}  // namespace tavl
