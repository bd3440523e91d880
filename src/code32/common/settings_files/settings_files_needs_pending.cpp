// Least working stand-ins for operations of other areas that the settings files call.

#include "common/settings_files/settings_files_needs.h"

#include "common/context/printer_context_steps.h"
#include "common/settings_files/settings_file_mask.h"

// Each answers as if its area had nothing to offer: no stamps, no job-control library and no
// default bundle.

namespace tavl {

int GetStampCount(PrinterContext*) { return 0; }
void ApplyStamp(PrinterContext*, int) {}
void SaveStamp(PrinterContext*, int) {}
void LoadSourceFreeSize(PrinterContext*, int) {}
void SaveFreeSize(PrinterContext*, int) {}
void ApplyFreeSizeRecord(PrinterContext*, int) {}
void StoreFreeSizeRecord(PrinterContext*, int) {}
void StoreSourceFreeSizeRecord(PrinterContext*, int) {}

void NotifySettingsReplaced(PrinterContext* context) { NotifyFeatureModules(context, kNotifySettingsReplaced, nullptr); }

BOOL ApplyLocaleDefaults(PrinterContext*) { return FALSE; }
BOOL BeginJobControlSession(PrinterContext*) { return FALSE; }
BOOL ReadJobControlItems(PrinterContext*, uint32_t) { return FALSE; }
BOOL WriteJobControlItems(PrinterContext*, uint32_t) { return FALSE; }
void EndJobControlSession(PrinterContext*) {}
BOOL MakeDriverQualityFilePath(WCHAR*, const WCHAR*, PrinterContext*) { return FALSE; }
BOOL CopySettingsFile(const WCHAR*, const WCHAR*, uint32_t, PrinterContext*) { return FALSE; }
BOOL GetModelDefaultBundleName(PrinterContext*, WCHAR*, size_t) { return FALSE; }
WCHAR* ResolveDriverDirPath(WCHAR* buffer, int, PrinterContext*) { return buffer; }

}  // namespace tavl
