// Stand-ins for the operations of pages_needs.h until their areas land: neutral answers (no preset,
// no owner-drawn size, nothing refreshed, every page a plain dialog).
#include "ui2k/pages/pages_needs.h"

#include "common/context/printer_context.h"

namespace tavl {


int FindPresetByName(PrinterContext*, const WCHAR*) { return -1; }
int SelectDuplicatePreset(PrinterContext*, HWND) { return -1; }

bool IsPlainDialogPage(const PageRecord*) { return true; }
bool CanOpenFile(const WCHAR*) { return false; }
bool HasPageExtension(const PageRecord*, const WCHAR*) { return false; }

}  // namespace tavl
