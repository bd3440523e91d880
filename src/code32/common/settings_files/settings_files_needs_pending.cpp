// Least working stand-ins for operations of other areas that the settings files call.

#include "common/settings_files/settings_files_needs.h"

// Each answers as if its area had nothing to offer: no locale defaults, no driver copy of a quality
// file.

namespace tavl {

BOOL ApplyLocaleDefaults(PrinterContext*) { return FALSE; }
BOOL MakeDriverQualityFilePath(WCHAR*, const WCHAR*, PrinterContext*) { return FALSE; }
BOOL CopySettingsFile(const WCHAR*, const WCHAR*, uint32_t, PrinterContext*) { return FALSE; }
WCHAR* ResolveDriverDirPath(WCHAR* buffer, int, PrinterContext*) { return buffer; }

}  // namespace tavl
