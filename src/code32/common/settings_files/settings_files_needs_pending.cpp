// Least working stand-ins for operations of other areas that the settings files call.

#include "common/settings_files/settings_files_needs.h"

// Each answers as if its area had nothing to offer: no locale defaults, no job-control library and no
// default bundle.

namespace tavl {

BOOL BeginJobControlSession(PrinterContext*) { return FALSE; }
BOOL ReadJobControlItems(PrinterContext*, uint32_t) { return FALSE; }
BOOL WriteJobControlItems(PrinterContext*, uint32_t) { return FALSE; }
void EndJobControlSession(PrinterContext*) {}
BOOL GetModelDefaultBundleName(PrinterContext*, WCHAR*, size_t) { return FALSE; }

}  // namespace tavl
