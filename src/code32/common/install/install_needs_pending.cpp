// Least working stand-ins for operations of other areas that printer install calls.

#include "common/install/install_needs.h"

// Each answers as if its area had nothing to do: no bundle conditions, no common-module or
// model-database entries.

namespace tavl {

BOOL DistributeBundleConditions(PrinterContext*) { return FALSE; }
BOOL RefreshUserLists(HANDLE, PrinterContext*) { return TRUE; }
void ApplyFirstRunDefaults(const WCHAR*, PrinterContext*) {}
BOOL SyncPrinterIniKeys(PrinterContext*, int, const WCHAR*) { return FALSE; }
BOOL WriteModelDatabaseEntry(PrinterContext*) { return FALSE; }
BOOL UpdateModelDatabase(PrinterContext*) { return FALSE; }
BOOL SaveCommonModuleValues(const WCHAR*, PrinterContext*) { return TRUE; }

}  // namespace tavl
