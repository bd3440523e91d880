// Operations of other areas that printer install, upgrade and rename call.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in install_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// ---- Preset and quality files of a bundle or model INI -----------------------------------------
// Installs the preset files listed in the bundle's section under the flags (1 add to the lists,
// 2 copy into place, 0x100 mark the bundle done, 0x1000 keep an existing settings-folder copy).
BOOL InstallPresetFiles(const WCHAR* bundlePath, const WCHAR* section, uint32_t flags,
                        PrinterContext* context, int oldCount, const WCHAR* oldList);
BOOL InstallQualityFiles(const WCHAR* bundlePath, const WCHAR* section, uint32_t flags,
                         PrinterContext* context);
// Evaluates the model INI's bundle conditions and writes the chosen bundles.
BOOL DistributeBundleConditions(PrinterContext* context);
// Brings the user's preset and quality lists in line with the installed files; TRUE.
BOOL RefreshUserLists(HANDLE printer, PrinterContext* context);
// Expands "%windir%", "%sysdir%", ".\" and "..\" in path (capacity characters); mode 1 reads the
// system folder, mode 0 the package folders.
BOOL ExpandPathMacros(WCHAR* path, UINT capacity, int mode, PrinterContext* context);

// ---- Common-module INI, model database ---------------------------------------------------------
// Runs the expander programs the model INI lists.
void RunExpandFiles(PrinterContext* context);
// Defaults of a printer's first use.
void ApplyFirstRunDefaults(const WCHAR* sectionSource, PrinterContext* context);
// Keeps the settings INI's printer keys in step with the model INI (mode 0), records a bundle path
// as "DefaultTst" (mode 1) or empties keys the model INI lacks (mode 2).
BOOL SyncPrinterIniKeys(PrinterContext* context, int mode, const WCHAR* bundlePath);
// The model database entry of the printer's model in "zordb.ini".
BOOL WriteModelDatabaseEntry(PrinterContext* context);
// The context's common-module values into "TV22J170.ini"; TRUE.
BOOL SaveCommonModuleValues(const WCHAR* sectionSource, PrinterContext* context);

// ---- Model default lists: custom sizes and stamps ----------------------------------------------
BOOL CopyModelDefaultLists(HANDLE printer, int ignored, int versionOnly, PrinterContext* context);
BOOL RepairUserFreeSizesAndStamps(PrinterContext* context);

// ---- Job-control exchange ----------------------------------------------------------------------
// Each returns at once when the job-control switch is off.
int PrepareJobControlStore(PrinterContext* context);
void ResetJobControlItems(PrinterContext* context, uint32_t mask);
void ClearJobControlItems(PrinterContext* context, uint32_t mask);
// Writes each masked setting to printer data under its field name (secrets protected); 0.
int SaveJobControlItemsToPrinterData(PrinterContext* context, uint32_t mask);
// Sends a control code over the open connection; its code, 0 without a connection.
int SendJobControlCode(PrinterContext* context, uint32_t code);
void SyncJobControlAtInstall(PrinterContext* context);

// ---- User-code provider ------------------------------------------------------------------------
// The user-code keys of the common-module INI at install; 1, or 0 on allocation failure.
int SyncUserCodeAtInstall(PrinterContext* context);

}  // namespace tavl
