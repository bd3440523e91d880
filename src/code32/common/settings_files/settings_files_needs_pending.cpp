// Least working stand-ins for operations of other areas that the settings files call.

#include "common/settings_files/settings_files_needs.h"

// Each answers as if its area had nothing to offer: no locale defaults and no
// default bundle.

namespace tavl {

BOOL ApplyLocaleDefaults(PrinterContext*) { return FALSE; }
BOOL MakeDriverQualityFilePath(WCHAR*, const WCHAR*, PrinterContext*) { return FALSE; }
BOOL CopySettingsFile(const WCHAR*, const WCHAR*, uint32_t, PrinterContext*) { return FALSE; }
BOOL GetModelDefaultBundleName(PrinterContext*, WCHAR*, size_t) { return FALSE; }
WCHAR* ResolveDriverDirPath(WCHAR* buffer, int, PrinterContext*) { return buffer; }

}  // namespace tavl
