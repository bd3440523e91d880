// Least working stand-ins for operations of other areas that the settings store calls.

#include "common/settings_store/persistence_steps.h"

namespace tavl {

// No device configuration cache is kept yet: there is never a valid entry to load.
BOOL IsBidiCacheValid(PrinterContext*) { return FALSE; }
BOOL LoadBidiCache(PrinterContext*) { return FALSE; }
BOOL ClearBidiCache(PrinterContext*) { return FALSE; }
BOOL IsPrinterDataWritable(PrinterContext*) { return FALSE; }

}  // namespace tavl
