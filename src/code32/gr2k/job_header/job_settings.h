// The job's settings at the start of a document: the reload around the job items, the fixes of
// the finisher functions and the job values of the job-control library.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// Reloads the stored settings while keeping the job items that escapes set for this job, merges
// the job's device mode copy under the flags, applies the finisher fixes and the bidirectional
// state, and fetches the job values; always TRUE.
BOOL JobSettingsAtStartDoc(PrinterContext* context, void* devModeCopy, DWORD mergeFlags, HANDLE printer, DWORD jobId);
// Collation from the device mode, the regional output paper and the scaling that the finisher
// functions ask for, then feature notification 37.
void FixJobSettingsAtStartDoc(PrinterContext* context);
// Copies the job items of the old context into the new one (the extended authentication items too
// when the model has them).
void CopyJobItems(PrinterContext* newContext, PrinterContext* oldContext);

}  // namespace tavl::gr
