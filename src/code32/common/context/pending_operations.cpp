// Least working stand-ins for operations whose own areas are not built yet.
#include "common/settings/display_units.h"
#include "common/base/load_status.h"
#include "common/model_tables/model_record.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/settings/setting_access.h"

// Least working stand-ins for operations whose own areas are not built yet (display units, the load
// status, and the steps of opening and closing a context that belong to settings persistence,
// change flags, feature modules, install code and job-control exchange); see docs/placeholders.md.
// Each keeps the final operation's name and contract so callers need no change when it is replaced.

namespace tavl {

int32_t DeviceToDisplayUnits(uint32_t flags, int32_t value, int32_t dpi) {
    if ((flags != 1 && flags != 2) || dpi <= 0) return 0;
    // Display units per inch: 254 tenths of a millimetre, or 100 hundredths of an inch.
    const int64_t perInch = flags == 1 ? 254 : 100;
    const int64_t device = static_cast<int64_t>(value) * 1200 / dpi;
    int64_t display = device * perInch / 1200;
    while (display * 1200 / perInch < device) ++display;
    return static_cast<int32_t>(display);
}

int32_t DisplayToDeviceUnits(uint32_t flags, int32_t value, int32_t dpi) {
    if ((flags != 1 && flags != 2) || dpi <= 0) return 0;
    const int64_t perInch = flags == 1 ? 254 : 100;
    return static_cast<int32_t>(static_cast<int64_t>(value) * dpi / perInch);
}

int32_t GetItemInDisplayUnits(PrinterContext* context, uint16_t id, int32_t value) {
    if (value < 0) return 0;
    if (id != 0) value = static_cast<int32_t>(GetItemOptionValue(context, id));
    return DeviceToDisplayUnits(IsMetricDisplayUnit(context) ? 1 : 2, value, 1200);
}

void SetLoadStatus(PrinterContext* context, uint32_t value) {
    if (context && context->workArea) context->workArea->loadStatus = value;
}

uint32_t GetLoadStatus(const PrinterContext* context) {
    return context && context->workArea ? context->workArea->loadStatus : 0;
}

int AllocConditionStack(PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr) return -1;
    context->workArea->conditionDepth = 0;
    context->workArea->conditionStack = AllocArrayBlock<int32_t>(kConditionStackEntries);
    return context->workArea->conditionStack ? 0 : -1;
}

void FreeConditionStack(PrinterContext* context) {
    if (context && context->workArea) context->workArea->conditionStack.reset();
}

void RaiseChangeFlags(PrinterContext* context, uint32_t value) {
    if (context == nullptr || context->workArea == nullptr) return;
    uint32_t& word = context->workArea->changeFlags;
    if (value == 0) {
        word = 0;
        return;
    }
    if (value & 0xFFFFu) word &= ~0xFFFFu;
    word |= value;
}

void LoadFeatureModules(PrinterContext*) {}

void NotifyFeatureModules(PrinterContext*, uint32_t, void*) {}

void UnloadFeatureModules(PrinterContext*) {}

bool IsInstallingFlagSet() { return false; }

const WCHAR* GetMachineInstallIniPath(PrinterContext* context) {
    return context && context->workArea ? context->workArea->machineInstallIniPath : nullptr;
}

BOOL IsDrvInstSet(const WCHAR*, const WCHAR*) { return FALSE; }

void MarkDrvInstSet(const WCHAR*, const WCHAR*, int) {}

BOOL LoadJobControlItemsFromPrinterData(PrinterContext*, uint32_t) { return FALSE; }

BOOL ExportJobControlItems(PrinterContext*, uint32_t) { return FALSE; }

}  // namespace tavl
