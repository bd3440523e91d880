// Least working stand-ins for operations of other areas that merging a device mode calls.

#include "common/devmode/merge_steps.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

void LoadAllFreeSizes(PrinterContext*) {}
int GetFreeSizeSlot(PrinterContext*, LONG_PTR) { return 0; }
void LoadCurrentFreeSize(PrinterContext*, LONG_PTR, int) {}
void ApplySourceFreeSizeRecord(PrinterContext*, int) {}
void ReapplyCurrentStamp(PrinterContext*) {}

void SetSourcePaperItemsFromDmSize(DriverDevMode*, PrinterContext*) {}
void ComputeSourcePaperGeometryUpright(LONG_PTR, uint16_t, PrinterContext*, DriverDevMode*) {}
void ComputeOutputPaperGeometryUpright(LONG_PTR, uint16_t, PrinterContext*, DriverDevMode*) {}
void SyncResolutionFromPrintQuality(DriverDevMode*, PrinterContext*) {}
void SyncPrintQualityFromResolution(DriverDevMode*, PrinterContext*) {}
void SetDmDuplexFromItems(DriverDevMode*, PrinterContext*) {}
void SetDmMediaTypeFromItem(DriverDevMode*, PrinterContext*) {}
void ReapplyUserQuality(PrinterContext*) {}
bool IsSortAvailable(PrinterContext*) { return false; }
LONG_PTR GetResolutionCap(PrinterContext*) { return 0; }

void ApplyCrossDriverRequest(PrinterContext*, DriverDevMode*) {}

bool PushDevMode(PrinterContext*) { return false; }
bool PopDevMode(PrinterContext*, bool) { return false; }
bool ApplyQualityByIndex(PrinterContext*, int) { return false; }

BOOL ImportJobControlItems(PrinterContext*, uint32_t) { return FALSE; }
void QueryUserCodeProvider(PrinterContext*) {}
void LoadUserCodeDefaults(PrinterContext*) {}

}  // namespace tavl
