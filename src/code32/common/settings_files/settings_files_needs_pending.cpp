// Least working stand-ins for operations of other areas that the settings files call.

#include "common/settings_files/settings_files_needs.h"

// Each answers as if its area had nothing to offer: no locale defaults, no job-control library, no
// driver copy of a quality file.

namespace tavl {

BOOL ApplyLocaleDefaults(PrinterContext*) { return FALSE; }
BOOL BeginJobControlSession(PrinterContext*) { return FALSE; }
BOOL ReadJobControlItems(PrinterContext*, uint32_t) { return FALSE; }
BOOL WriteJobControlItems(PrinterContext*, uint32_t) { return FALSE; }
void EndJobControlSession(PrinterContext*) {}
BOOL MakeDriverQualityFilePath(WCHAR*, const WCHAR*, PrinterContext*) { return FALSE; }
BOOL CopySettingsFile(const WCHAR*, const WCHAR*, uint32_t, PrinterContext*) { return FALSE; }
WCHAR* ResolveDriverDirPath(WCHAR* buffer, int, PrinterContext*) { return buffer; }

}  // namespace tavl
