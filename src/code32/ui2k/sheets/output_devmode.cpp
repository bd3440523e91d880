// Writing the context's settings to a caller's output device mode.
#include "ui2k/sheets/output_devmode.h"

#include "common/context/printer_context.h"
#include "common/cross_driver/common_report.h"
#include "common/devmode/devmode_conversion.h"
#include "common/devmode/dm_state_flags.h"
#include "common/devmode/public_field_sync.h"
#include "common/model_tables/build_switches.h"
#include "common/settings/setting_access.h"
#include "common/system/system_tests.h"
#include "platform/devmode.h"
#include "platform/winddiui.h"
#include "ui2k/ui_entry_needs.h"

namespace tavl {

namespace {

constexpr uint32_t kJobControlItemsOfDevMode = 14495;  // job values the job-control library keeps
constexpr uint16_t kSettingSelectSort = 61;            // tdmFuncSelectSort

// An input that asks for collation keeps its own choice on Windows 2000 before service pack 4, and
// when the caller's settings are not the user's defaults; otherwise the sort setting decides.
void ApplyCollate(PrinterContext* context, const DEVMODEW* input, DEVMODEW* output) {
    if (!IsSortAvailable(context)) {
        output->dmFields &= ~static_cast<DWORD>(DM_COLLATE);
        output->dmCollate = 0;
        return;
    }
    const bool inputCollates = input && (input->dmFields & DM_COLLATE);
    if (inputCollates && (IsWindows2000BeforeSp4() || GetUserDefaultFlag(context) != 1)) return;
    output->dmFields |= DM_COLLATE;
    output->dmCollate = GetItemValue(context, kSettingSelectSort) != 0 ? 1 : 0;
}

}  // namespace

void WriteSilentOutputDevMode(PrinterContext* context, const DocumentRequest& request) {
    if (!(request.mode & (DM_UPDATE | DM_COPY))) return;
    if ((request.mode & DM_COPY) && IsCommonBlockEnabled()) BuildCommonReport(context);
    ClearJobControlItems(context, kJobControlItemsOfDevMode);
    CopyDevModeWithinSizes(reinterpret_cast<const DEVMODEW*>(context->devMode->bytes), request.input, request.output);
    if (request.output) ApplyCollate(context, request.input, request.output);
}

}  // namespace tavl
