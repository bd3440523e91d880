// Stand-ins of the operations ui_entry_needs.h declares, until their areas are built: each gives
// the answer of a printer with nothing to install and of a missing property-sheet interface.
#include "ui2k/ui_entry_needs.h"

namespace tavl {

int CheckInstallState(HANDLE) { return 1; }
bool IsBatchInstallDone(HANDLE, void*) { return false; }
bool InstallPrinterSettings(HANDLE, DEVMODEW*, int) { return false; }
bool WriteInstallRecord(HANDLE, int, int) { return true; }
void SyncJobControlAtInstall(PrinterContext*) {}
bool HasPendingInstallSettings(const WCHAR*) { return false; }
bool HasPendingModelInstallSettings(const WCHAR*, HANDLE) { return false; }
bool HasInstallSectionForPrinter(HANDLE) { return false; }
void UpdateModelDatabase(PrinterContext*) {}
bool InstallModelFiles(PrinterContext*, uint32_t) { return false; }
void RefreshUserLists(HANDLE, PrinterContext*) {}
bool CopyModelDefaultLists(HANDLE, int, int, PrinterContext*) { return false; }
bool MarkBatchInstallDone(const WCHAR*, const WCHAR*, int) { return false; }
void HandlePrinterRename(PrinterContext*) {}
void SetInstallInProgress(bool) {}

LONG RunDocumentPropertySheets(PROPSHEETUI_INFO*, LPARAM) { return -1; }
LONG RunDevicePropertySheets(PROPSHEETUI_INFO*, LPARAM) { return -1; }
LONG CallCommonPropertySheetUI(HWND, PropertySheetEntry, LPARAM, DWORD*) { return -1; }

void SendLocalizedStringsEscape(HANDLE, HDC) {}

}  // namespace tavl

namespace tavl {
void ClearJobControlItems(PrinterContext*, uint32_t) {}
}  // namespace tavl
