// Least working stand-ins for operations of other areas that the custom sizes and stamps call.

#include "common/paper/user_lists_needs.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

BOOL LoadSettingsFile(HANDLE, const WCHAR*, uint32_t, PrinterContext*) { return FALSE; }
BOOL SaveSettingsFile(HANDLE, const WCHAR*, uint32_t, PrinterContext*) { return FALSE; }
BOOL KeepPresetItems(PrinterContext*, const WCHAR*, PresetKeepMode) { return FALSE; }

}  // namespace tavl
