// Operations of other areas that merging a caller's device mode calls.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in merge_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

// ---- Custom sizes and stamps -------------------------------------------------------------------
void LoadAllFreeSizes(PrinterContext* context);
int GetFreeSizeSlot(PrinterContext* context, LONG_PTR paper);
void LoadCurrentFreeSize(PrinterContext* context, LONG_PTR paper, int slot);
void ApplySourceFreeSizeRecord(PrinterContext* context, int slot);
void ReapplyCurrentStamp(PrinterContext* context);

// ---- Paper geometry and public fields in step with the private settings -----------------------
void SetSourcePaperItemsFromDmSize(DriverDevMode* devmode, PrinterContext* context);
void ComputeSourcePaperGeometryUpright(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode);
void ComputeOutputPaperGeometryUpright(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode);
void SyncResolutionFromPrintQuality(DriverDevMode* devmode, PrinterContext* context);
void SyncPrintQualityFromResolution(DriverDevMode* devmode, PrinterContext* context);
void SetDmDuplexFromItems(DriverDevMode* devmode, PrinterContext* context);
void SetDmMediaTypeFromItem(DriverDevMode* devmode, PrinterContext* context);
void ReapplyUserQuality(PrinterContext* context);
// Whether the model offers sorting (collation) now.
bool IsSortAvailable(PrinterContext* context);
// The resolution the page size limits the print quality to; 0 when there is no limit.
LONG_PTR GetResolutionCap(PrinterContext* context);

// ---- Cross-driver block ------------------------------------------------------------------------
// Decodes an application's request carried in the device mode into settings; adds 0x40000000 to the
// context's merge flags when it applied one.
void ApplyCrossDriverRequest(PrinterContext* context, DriverDevMode* devmode);

// ---- Presets and qualities ----------------------------------------------------------------------
bool PushDevMode(PrinterContext* context);
bool PopDevMode(PrinterContext* context, bool restore);
bool ApplyQualityByIndex(PrinterContext* context, int index);

// ---- Job-control exchange and the user-code provider ------------------------------------------
BOOL ImportJobControlItems(PrinterContext* context, uint32_t mask);
void QueryUserCodeProvider(PrinterContext* context);
void LoadUserCodeDefaults(PrinterContext* context);

}  // namespace tavl
