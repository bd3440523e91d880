// Stand-ins for the operations of pages_needs.h until their areas land: neutral answers (no
// preset).
#include "ui2k/pages/pages_needs.h"

#include "common/context/printer_context.h"

namespace tavl {


int FindPresetByName(PrinterContext*, const WCHAR*) { return -1; }
int SelectDuplicatePreset(PrinterContext*, HWND) { return -1; }

}  // namespace tavl
