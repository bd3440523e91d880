// The resolution settings: readers and writers, and keeping the print quality and the resolution
// pair in step.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

// Stored values of dmPrintQuality (14), tdmDstResolutionW (38) and tdmDstResolutionH (39).
LONG_PTR ReadPrintQualityItem(PrinterContext* context);
LONG_PTR ReadResolutionXItem(PrinterContext* context);
LONG_PTR ReadResolutionYItem(PrinterContext* context);
// Typed writes (marking the setting changed) of dmPrintQuality (14), dmYResolution (17),
// tdmDstResolutionW (38) and tdmDstResolutionH (39).
void WritePrintQualityItem(PrinterContext* context, LONG_PTR dpi);
void WriteYResolutionItem(PrinterContext* context, LONG_PTR dpi);
void WriteResolutionXItem(PrinterContext* context, LONG_PTR dpi);
void WriteResolutionYItem(PrinterContext* context, LONG_PTR dpi);

// The print quality into dmYResolution and both resolution settings, then the model's
// resolution-dependent option rules.
void SyncResolutionFromPrintQuality(DriverDevMode* devmode, PrinterContext* context);
// The horizontal resolution into the vertical one, dmPrintQuality and dmYResolution.
void SyncPrintQualityFromResolution(DriverDevMode* devmode, PrinterContext* context);

}  // namespace tavl
