// Merging the public DEVMODEW fields of a caller's device mode into the context's.
#pragma once

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

// Takes each public field the input's dmFields announce, when the model accepts its value; a
// refused value falls back to the compiled default of its setting or the ModelRecord's default.
// Nothing when either device mode is null. Reads the merge flags kept in the work area.
void MergePublicFields(DriverDevMode* current, const DriverDevMode* input, PrinterContext* context);
// The print-quality step: resolution codes, the model's resolution list, the user's quality and the
// page-size limit.
void MergeDmPrintQuality(DriverDevMode* current, const DriverDevMode* input, PrinterContext* context);

}  // namespace tavl
