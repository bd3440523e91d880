// Apply on a sheet: the job values exchanged with the job-control library, the settings saved, a
// new reference snapshot taken and the sheet told the result.
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/job_control/job_control.h"
#include "common/preset_install/preset_refresh.h"
#include "common/settings/authentication_fields.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/dialogs/compstui.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "ui2k/apply/sheet_apply.h"

namespace tavl {

namespace {

// ApplySheet drives one Apply. It sets the work area's sheetApplied, lets ExchangeAndSaveSheet
// take the device or document route by a bit of sheetKind, renews the snapshot, imports the job
// values and reports back when the result is 1. The device route answers 1 on every path, so only
// a document sheet can end as kSheetApplyFailed. Both exchange functions write to the library
// inside a begin/end session pair, before anything is saved.
constexpr uint16_t kSheetKindDevice = 2;
constexpr uint32_t kDeviceItems = kJobAuthenticationNetworkKey;  // the device sheet's job value
// With the extended authentication items the network key is a device item.
constexpr uint32_t kDocumentItemsWithAuthentication = kJobUserValues & ~kJobAuthenticationNetworkKey;
constexpr int kSyncAtApply = 4;
constexpr int kRefreshAfterDeviceSave = 1;

// A bit test, not a comparison: a sheetKind of 3 also counts as a device sheet.
bool IsDeviceSheet(const ContextWorkArea& work) { return (work.sheetKind & kSheetKindDevice) != 0; }

void ExchangeDocumentSheetItems(PrinterContext* context) {
    BeginJobControlSession(context);
    // The mask follows the same model query that ExchangeDeviceSheetItems starts with, so the
    // network key is written by one kind of sheet only: the device sheet when the query answers
    // nonzero, the document sheet otherwise.
    WriteJobControlItems(context, QueryModelFeature(context, 0, nullptr) ? kDocumentItemsWithAuthentication
                                                                         : kJobUserValues);
    ReadJobControlItems(context, kJobUserCode);
    EndJobControlSession(context);
}

void ReportOk(PrinterContext* context) {
    ContextWorkArea& work = *context->workArea;
    if (!work.sheetCallback) return;
    if (IsDeviceSheet(work)) {
        PRINTER_INFO_7W publish{nullptr, DSPRINT_UPDATE};
        SetPrinterW(context->printer, 7, reinterpret_cast<LPBYTE>(&publish), 0);
    } else if (!(work.documentMode & (DM_UPDATE | DM_COPY))) {
        return;
    }
    work.sheetCallback(work.sheetHandle, CPSFUNC_SET_RESULT, 0, CPSUI_OK);
}

}  // namespace

void ExchangeDeviceSheetItems(PrinterContext* context) {
    if (!QueryModelFeature(context, 0, nullptr)) return;
    const uint32_t present = GetAuthenticationFieldsPresent(context, kAuthenticationNetworkKey);
    BeginJobControlSession(context);
    // Must come before the write below, which sends this very item.
    if (!(present & kAuthenticationNetworkKey)) SetItemValue(context, kSettingNetworkKey, 0);
    WriteJobControlItems(context, kDeviceItems);
    // The write above carries only the network key, so this affects what SaveDeviceSheet stores
    // later, not what was sent.
    if (GetItemValue(context, kSettingAuthenticationMode) == 0) SetItemValue(context, kSettingAuthenticationSecureMode, 0);
    EndJobControlSession(context);
}

int ExchangeAndSaveSheet(PrinterContext* context) {
    if (IsDeviceSheet(*context->workArea)) {
        ExchangeDeviceSheetItems(context);
        RunPresetRefresh(context, kRefreshAfterDeviceSave);
        SaveDeviceSheet(context);
        return 1;
    }
    ExchangeDocumentSheetItems(context);
    return SyncAndSaveDocument(context, kSyncAtApply);
}

int ApplySheet(PrinterContext* context) {
    // Kept here and put back at the end, so that the exchange, save, snapshot and import in
    // between cannot leave the flag changed.
    const BYTE uiModeChange = GetUiModeChangeFlag(context);
    context->workArea->sheetApplied = kSheetApplied;
    const int result = ExchangeAndSaveSheet(context);
    if (result != 1) context->workArea->sheetApplied = kSheetApplyFailed;
    // The device mode as applied is the reference for later changes.
    FreeDevModeSnapshot(context);
    // Retaken after a failed output write too, since the settings have been saved by then.
    TakeDevModeSnapshot(context);
    ImportJobControlItems(context, kJobUserValuesAndCode);
    SetUiModeChangeFlag(context, uiModeChange);
    if (result == 1) ReportOk(context);
    return result;
}

}  // namespace tavl
