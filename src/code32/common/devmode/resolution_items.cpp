// The resolution settings: readers and writers, and keeping the print quality and the resolution
// pair in step.
#include "common/devmode/resolution_items.h"

#include <cstdint>

#include "common/model_tables/model_option_rules.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
LONG_PTR ReadPrintQualityItem(PrinterContext* context) { return GetItemValue(context, kSettingPrintQuality); }
LONG_PTR ReadResolutionXItem(PrinterContext* context) { return GetItemValue(context, kSettingDstResolutionW); }
LONG_PTR ReadResolutionYItem(PrinterContext* context) { return GetItemValue(context, kSettingDstResolutionH); }

void WritePrintQualityItem(PrinterContext* context, LONG_PTR dpi) { SetItemValue(context, kSettingPrintQuality, dpi); }
void WriteYResolutionItem(PrinterContext* context, LONG_PTR dpi) { SetItemValue(context, kSettingYResolution, dpi); }
void WriteResolutionXItem(PrinterContext* context, LONG_PTR dpi) { SetItemValue(context, kSettingDstResolutionW, dpi); }
void WriteResolutionYItem(PrinterContext* context, LONG_PTR dpi) { SetItemValue(context, kSettingDstResolutionH, dpi); }

void SyncResolutionFromPrintQuality(DriverDevMode*, PrinterContext* context) {
    const LONG_PTR dpi = ReadPrintQualityItem(context);
    WriteYResolutionItem(context, dpi);
    WriteResolutionXItem(context, dpi);
    WriteResolutionYItem(context, dpi);
    ApplyResolutionRules(context, dpi);
}

void SyncPrintQualityFromResolution(DriverDevMode*, PrinterContext* context) {
    const LONG_PTR dpi = ReadResolutionXItem(context);
    WriteResolutionYItem(context, dpi);
    WritePrintQualityItem(context, dpi);
    WriteYResolutionItem(context, dpi);
}

}  // namespace tavl
