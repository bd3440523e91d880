// Applying an application's request carried in a caller's device mode.
#include "common/cross_driver/cross_driver_request.h"

#include <cstring>

#include "common/capabilities/capability_values.h"
#include "common/capabilities/device_limits.h"
#include "common/capabilities/resolution_pairs.h"
#include "common/context/printer_context.h"
#include "common/cross_driver/cross_driver_items.h"
#include "common/bidi/bidi_query.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/merge_steps.h"
#include "common/model_tables/finisher_codes.h"
#include "common/settings_store/setting_persistence.h"

namespace tavl {
namespace {

// LoadSettingGroups' group of the printer-level settings and the font lists.
constexpr int kPrinterSettingGroups = 2;

void CopyFullDevMode(DriverDevMode* to, const DriverDevMode* from) {
    std::memcpy(to->bytes, from->bytes, GetFullDevModeSize());
}

// Modes 2-4 change the context's own device mode and hand it to the caller whole; 0 when the
// device query fails (the caller's device mode is then left as it was).
int ApplyResetRequest(PrinterContext* context, uint8_t mode, DriverDevMode* devmode, DriverDevMode* own) {
    if (mode != kRequestRefreshDevice) BuildDefaultDevMode(context);
    if (mode == kRequestResetAndRefresh) {
        LoadSettingGroups(context->printer, kPrinterSettingGroups, context);
        CopyFullDevMode(devmode, own);
    }
    if (mode != kRequestResetDefaults && !RefreshDeviceConfigQuiet(context)) return 0;
    CopyFullDevMode(devmode, own);
    return 1;
}

}  // namespace

int ApplyCrossDriverRequest(PrinterContext* context, DriverDevMode* devmode) {
    DriverDevMode* own = GetContextDevMode(context);
    if (devmode == nullptr || own == nullptr || context->workArea == nullptr) return 1;
    uint8_t request[kCrossDriverAreaSize];
    std::memcpy(request, devmode->bytes + kCrossDriverRequestOffset, sizeof request);
    if (request[1] != kRequestPresent) return 1;
    context->workArea->mergeFlags |= kMergeCrossDriverRequest;

    const uint8_t mode = request[0];
    if (mode == kRequestResetDefaults || mode == kRequestRefreshDevice || mode == kRequestResetAndRefresh) {
        return ApplyResetRequest(context, mode, devmode, own);
    }
    // The settings are written into the context's device mode holding the caller's, so that the
    // value maps and action lists work on it; the context's own comes back afterwards.
    DriverDevModeBlock saved = AllocDriverDevMode();
    if (!saved) return 0;
    CopyFullDevMode(saved.get(), own);
    CopyFullDevMode(own, devmode);
    const uint32_t mask = DecodeCrossDriverRequest(context, request);
    RunCrossDriverItemActions(context, mask);
    SyncPrintQualityFromResolution(own, context);
    SetDmDuplexFromItems(own, context);
    CopyFullDevMode(devmode, own);
    CopyFullDevMode(own, saved.get());
    return 1;
}

}  // namespace tavl
