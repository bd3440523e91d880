// Least working stand-ins for operations of other areas that printer install calls.

#include "common/install/install_needs.h"

// Each answers as if its area had nothing to do: no files installed, no job-control library, no
// common-module or model-database entries, no default lists.

namespace tavl {

BOOL InstallPresetFiles(const WCHAR*, const WCHAR*, uint32_t, PrinterContext*, int, const WCHAR*) { return TRUE; }
BOOL InstallQualityFiles(const WCHAR*, const WCHAR*, uint32_t, PrinterContext*) { return TRUE; }
BOOL DistributeBundleConditions(PrinterContext*) { return FALSE; }
BOOL RefreshUserLists(HANDLE, PrinterContext*) { return TRUE; }
BOOL ExpandPathMacros(WCHAR*, UINT, int, PrinterContext*) { return FALSE; }
void RunExpandFiles(PrinterContext*) {}
void ApplyFirstRunDefaults(const WCHAR*, PrinterContext*) {}
BOOL SyncPrinterIniKeys(PrinterContext*, int, const WCHAR*) { return FALSE; }
BOOL WriteModelDatabaseEntry(PrinterContext*) { return FALSE; }
BOOL SaveCommonModuleValues(const WCHAR*, PrinterContext*) { return TRUE; }
BOOL CopyModelDefaultLists(HANDLE, int, int, PrinterContext*) { return FALSE; }
BOOL RepairUserFreeSizesAndStamps(PrinterContext*) { return TRUE; }
int PrepareJobControlStore(PrinterContext*) { return 0; }
void ResetJobControlItems(PrinterContext*, uint32_t) {}
void ClearJobControlItems(PrinterContext*, uint32_t) {}
int SaveJobControlItemsToPrinterData(PrinterContext*, uint32_t) { return 0; }
int SendJobControlCode(PrinterContext*, uint32_t) { return 0; }
void SyncJobControlAtInstall(PrinterContext*) {}
int SyncUserCodeAtInstall(PrinterContext*) { return 1; }

}  // namespace tavl
