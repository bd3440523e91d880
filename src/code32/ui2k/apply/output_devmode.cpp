// Writing the context's settings to the caller's output device mode, as the document mode asks.
#include "common/context/printer_context.h"
#include "common/cross_driver/common_report.h"
#include "common/devmode/caller_devmode.h"
#include "common/devmode/devmode_conversion.h"
#include "common/devmode/dm_state_flags.h"
#include "common/devmode/public_field_sync.h"
#include "common/job_control/job_control.h"
#include "common/model_tables/build_switches.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "ui2k/apply/sheet_apply.h"

namespace tavl {

namespace {

DEVMODEW* ContextDevMode(PrinterContext* context) {
    return reinterpret_cast<DEVMODEW*>(context->devMode->bytes);
}

// The collate field from the sort setting, or cleared when the model offers no sorting.
void SetCollateFromSort(PrinterContext* context, DEVMODEW* devmode) {
    if (!IsSortAvailable(context)) {
        devmode->dmFields &= ~static_cast<DWORD>(DM_COLLATE);
        devmode->dmCollate = 0;
        return;
    }
    devmode->dmFields |= DM_COLLATE;
    devmode->dmCollate = GetItemValue(context, kSettingFuncSelectSort) != 0 ? 1 : 0;
}

// An input that asks for collation keeps its own choice in the output on Windows 2000 before
// service pack 4, and when the caller's settings are not the user's defaults.
bool InputKeepsCollate(PrinterContext* context, const DEVMODEW* input) {
    if (!input || !(input->dmFields & DM_COLLATE) || !IsSortAvailable(context)) return false;
    return IsWindows2000BeforeSp4() || GetUserDefaultFlag(context) != 1;
}

}  // namespace

int WriteOutputDevMode(PrinterContext* context) {
    const ContextWorkArea& work = *context->workArea;
    const uint32_t mode = work.documentMode;
    if (!(mode & (DM_UPDATE | DM_COPY))) return 1;
    if ((mode & DM_COPY) && IsCommonBlockEnabled()) BuildCommonReport(context);
    // The job-control library keeps the job values; a device mode never carries them.
    ClearJobControlItems(context, kJobUserValuesAndCode);
    DEVMODEW* output = work.outputDevMode;
    // An unsound input counts as none: its sizes shape nothing and its collate choice is not kept.
    const DEVMODEW* input = SoundCallerDevMode(work.inputDevMode);
    if (output && CopyDevModeWithinSizes(ContextDevMode(context), input, output) != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if ((mode & DM_COPY) || (work.accessWord & kAccessDocumentPropertiesNoUi)) {
        if (output && !InputKeepsCollate(context, input)) SetCollateFromSort(context, output);
    } else {
        SetCollateFromSort(context, ContextDevMode(context));
    }
    return 1;
}

}  // namespace tavl
