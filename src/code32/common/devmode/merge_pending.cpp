// Least working stand-ins for operations of other areas that merging a device mode calls.

#include "common/devmode/merge_steps.h"

#include "platform/devmode.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them). The validators accept the values Windows
// defines for each field; the model's own lists come with the value handlers.

namespace tavl {

namespace {
bool InRange(LONG_PTR value, LONG_PTR low, LONG_PTR high) { return value >= low && value <= high; }
}  // namespace

int ValidateDmDefaultSource(LONG_PTR value, PrinterContext*) { return InRange(value, 1, 0xFFFF); }
int ValidateDmOrientation(LONG_PTR value, PrinterContext*) { return InRange(value, DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE); }
int ValidateDmPaperSize(LONG_PTR value, PrinterContext*) { return InRange(value, 1, 0x7FFF) && value != DMPAPER_USER; }
int ValidateDmMediaType(LONG_PTR value, PrinterContext*) { return value > 0; }
int ValidateDmPrintQuality(LONG_PTR value, PrinterContext*) { return InRange(value, 1, 0x7FFF); }
int ValidateDmDuplex(LONG_PTR value, PrinterContext*) { return InRange(value, DMDUP_SIMPLEX, DMDUP_HORIZONTAL); }
int ValidateDmColor(LONG_PTR value, PrinterContext*) { return InRange(value, DMCOLOR_MONOCHROME, DMCOLOR_COLOR); }
int ValidateDmTTOption(LONG_PTR value, PrinterContext*) { return InRange(value, DMTT_BITMAP, DMTT_DOWNLOAD_OUTLINE); }
int ValidateDmICMMethod(LONG_PTR value, PrinterContext*) { return value > 0; }
int ValidateDmICMIntent(LONG_PTR value, PrinterContext*) { return value > 0; }
int ValidateDmDitherType(LONG_PTR value, PrinterContext*) { return value > 0; }
int ValidateDmFormName(const WCHAR*, PrinterContext*) { return 1; }
bool FindFreeSizePaper(PrinterContext*, LONG_PTR) { return false; }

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

bool IsCommonBlockEnabled(PrinterContext*) { return false; }
void FillDefaultOtherInfo(PrinterContext*) {}
int GetCustomFunctionFlag(PrinterContext*, uint16_t) { return 0; }

void ApplyCrossDriverRequest(PrinterContext*, DriverDevMode*) {}

bool PushDevMode(PrinterContext*) { return false; }
bool PopDevMode(PrinterContext*, bool) { return false; }
bool ApplyQualityByIndex(PrinterContext*, int) { return false; }

BOOL ImportJobControlItems(PrinterContext*, uint32_t) { return FALSE; }
void QueryUserCodeProvider(PrinterContext*) {}
void LoadUserCodeDefaults(PrinterContext*) {}

}  // namespace tavl
