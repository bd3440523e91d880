// Operations of other areas that opening, closing and writing settings of a context call.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; the bodies live with their own areas, or in
// pending_operations.cpp until those areas are built (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;
struct SettingItem;

// Rules runtime: the context's condition stack (0, or -1 when it cannot be allocated).
int AllocConditionStack(PrinterContext* context);
void FreeConditionStack(PrinterContext* context);

// Change flags: value 0 clears the word; a value with bits in its low 16 bits first clears the
// word's low 16 bits; then the value is ORed in.
void RaiseChangeFlags(PrinterContext* context, uint32_t value);

// Feature modules of the library the context runs in.
void LoadFeatureModules(PrinterContext* context);
void UnloadFeatureModules(PrinterContext* context);
// OnNotification of each module in order until one claims the call; parameter is a record whose
// answer a module may set (none is loaded yet, so every answer stays as the sender set it).
void NotifyFeatureModules(PrinterContext* context, uint32_t code, void* parameter);

// Install code: the installing flag (set around the install orchestration), the machine install
// INI's path (cached in the work area) and its "DrvInstSet" marker of a printer's section.
bool IsInstallingFlagSet();
const WCHAR* GetMachineInstallIniPath(PrinterContext* context);
BOOL IsDrvInstSet(const WCHAR* iniPath, const WCHAR* section);
void MarkDrvInstSet(const WCHAR* iniPath, const WCHAR* section, int value);

// Job-control exchange: the job values mirrored in printer data loaded into the context, and the
// values of a mask sent to the job-control library; TRUE on success.
BOOL LoadJobControlItemsFromPrinterData(PrinterContext* context, uint32_t mask);
BOOL ExportJobControlItems(PrinterContext* context, uint32_t mask);

}  // namespace tavl
