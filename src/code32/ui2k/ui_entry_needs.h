// Operations of other areas that the user-interface entry points call and that are not built yet:
// the printer install services, the property-sheet workers and the localized-strings escape.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct DEVMODEW;
struct PROPSHEETUI_INFO;

namespace tavl {

struct PrinterContext;

// ---- Printer install services ----------------------------------------------------------------
// Reinstalls model files and lists when "DrvInstVersion" differs from the driver version; 1 when the
// printer is ready.
int CheckInstallState(HANDLE printer);
// Printer data "BatchInstallDone" reads non-zero.
bool IsBatchInstallDone(HANDLE printer, void* reserved);
// The install orchestration: type 0 driver default, 1 full install, 2 connection, 5 pending install
// INI; types 0, 3 and 4 write the default device mode into output. False on failure.
bool InstallPrinterSettings(HANDLE printer, DEVMODEW* output, int installType);
// Per-user printer mode: the install record of the printer's section in the settings INI of scope.
bool WriteInstallRecord(HANDLE printer, int installType, int scope);
// At conversion time: aligns the job-control store and the user code.
void SyncJobControlAtInstall(PrinterContext* context);
// "TAVL.ini" in the system folder, or the model INI, still holds settings to apply to the printer.
bool HasPendingInstallSettings(const WCHAR* printerName);
bool HasPendingModelInstallSettings(const WCHAR* printerName, HANDLE printer);
// "TAVL.ini" has a non-empty section for the printer with settings to apply.
bool HasInstallSectionForPrinter(HANDLE printer);
// Rewrites this model's section of "zordb.ini" when it differs from the driver's values.
void UpdateModelDatabase(PrinterContext* context);
// Installs the model INI's files, default presets and qualities.
bool InstallModelFiles(PrinterContext* context, uint32_t flags);
// After an install or conversion: saves the device settings, refreshes presets, repairs the lists.
void RefreshUserLists(HANDLE printer, PrinterContext* context);
// Copies the model INI's custom sizes and stamps and the done marker into the machine settings INI.
bool CopyModelDefaultLists(HANDLE printer, int scope, int mode, PrinterContext* context);
// Writes "BatchInstallDone" = value into section of the INI file.
bool MarkBatchInstallDone(const WCHAR* iniPath, const WCHAR* section, int value);
// Moves a renamed printer's settings from its old name to the new one.
void HandlePrinterRename(PrinterContext* context);
// The process-wide install flag: while set, every context opened carries access bit 0x40000.
void SetInstallInProgress(bool on);

// ---- Property sheets -------------------------------------------------------------------------
LONG RunDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);
LONG RunDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);
using PropertySheetEntry = LONG (*)(PROPSHEETUI_INFO* info, LPARAM lParam);
// Loads compstui.dll and calls CommonPropertySheetUIW; -1 when the DLL or its entry is missing.
LONG CallCommonPropertySheetUI(HWND owner, PropertySheetEntry entry, LPARAM lParam, DWORD* result);

// ---- Document events -------------------------------------------------------------------------
// Escape 122 with the three localized texts of the help-named string DLL.
void SendLocalizedStringsEscape(HANDLE printer, HDC dc);

}  // namespace tavl

namespace tavl {
// ---- Job control -----------------------------------------------------------------------------
// Empties the masked job-control items in the context's settings.
void ClearJobControlItems(PrinterContext* context, uint32_t mask);
}  // namespace tavl
