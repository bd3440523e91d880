// DrvDocumentPropertySheets: the document sheet's reasons, and the silent document-properties path.
#include <cstring>

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/availability/print_notification.h"
#include "common/settings/authentication_fields.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/printer_level_transfer.h"
#include "common/settings_store/setting_store_item.h"
#include "common/devmode/merge_steps.h"
#include "common/system/registry_values.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "ui2k/sheets/property_sheets.h"
#include "ui2k/sheets/silent_document_properties.h"
#include "ui2k/sheets/sheet_context.h"
#include "ui2k/sheets/sheets_needs.h"

namespace tavl::ui {
namespace {

// Carries the document sheet from INIT to DESTROY, or applies the document properties with no
// sheet when there is no sheet information. INIT merges the caller's device mode into a new
// context, records the caller's buffers and mode in its work area and leaves the context in
// UserData. DESTROY tells OK, a successful Apply, a failed Apply and a plain cancel apart, and
// sets the result to match. If bidi tray defaults are pending, INIT also keeps a snapshot of the
// device mode, which a plain cancel writes back.
constexpr uint32_t kMergeFromSheet = 0x2000000;
constexpr uint16_t kPresetStoreSetting = 10014;
constexpr uint32_t kDocumentItemsAtDestroy = 158;
constexpr uint32_t kDocumentItems = 14494;
constexpr int kEmptyUserNameCode = 9;
constexpr int kEmptyPasswordCode = 10;

DOCUMENTPROPERTYHEADER* DocumentHeaderOf(const PROPSHEETUI_INFO* info) {
    return reinterpret_cast<DOCUMENTPROPERTYHEADER*>(info->lParamInit);
}

// Reads the no-permission flag, so INIT calls it only after setting that flag. Before service pack
// 4 of Windows 2000 the refresh depends on the preset setting being found and written to printer
// data; elsewhere it depends on the user-default flag being 1.
void RunPresetRefreshIfAllowed(PrinterContext* context, HANDLE printer) {
    if (GetNoPermissionFlag(context)) return;
    if (IsWindows2000BeforeSp4()) {
        SettingItem* item = FindSettingItem(context, kPresetStoreSetting);
        if (item && WriteSettingToPrinterData(printer, context, item)) RunPresetRefresh(context, 0);
    } else if (GetUserDefaultFlag(context) == 1) {
        RunPresetRefresh(context, 0);
    }
}

LONG InitDocumentSheet(PROPSHEETUI_INFO* info, DOCUMENTPROPERTYHEADER* header) {
    PrinterContext* context = OpenSheetContext(header->hPrinter, kAccessPropertySheets);
    if (!context) return -1;
    RunSheetStartSteps(context, header->hPrinter);
    if (QueryModelFeature(context, 1, nullptr) && GetUiModeChangeFlag(context) == 0) {
        QueryPrintNotification(context, 1);
    }
    if (!GetRemotePrinterFlag(context) && IsBidiCacheValid(context)) LoadBidiCache(context);
    GetDeviceConfigState(context, 0);

    const BidiState bidi = ComputeBidiState(context, header->hPrinter);
    MemoryBlock<BYTE[]> snapshot;
    if (bidi.TrayDefaultsPending()) {
        ApplyBidiTrayDefaults(context);
        // The buffer is allocated before the merge, so running out of memory ends INIT while there
        // is only the context to close. It is filled later, once the device mode is complete.
        snapshot = AllocArrayBlock<BYTE>(GetDevModeBufferSize());
        if (!snapshot) {
            ClosePrinterContext(context);
            return -1;
        }
    }

    SetDocumentModeFlags(context, header->fMode);
    SetDmDeviceSheetOff(context);
    SetNoPermissionFlag(context, (header->fMode & DM_NOPERMISSION) ? 1 : 0);
    const bool jobStacker = IsAddOnInstalled(2);
    SetJobStackerFlag(context, jobStacker ? 1 : 0);
    QueryUserCodeProvider(context);
    // Read before the merge and handed to RestoreProviderFlags after it, so the provider's flag
    // does not depend on what the input device mode carries.
    const BYTE providerFlag = GetProviderUserCodeFlag(context);
    RunPresetRefreshIfAllowed(context, header->hPrinter);

    // The sheet's bit is added to the caller's mode: an fMode of 0xE gives 0x200000E.
    if (!MergeInputDevMode(context, reinterpret_cast<const DriverDevMode*>(header->pdmIn),
                           header->fMode | kMergeFromSheet)) {
        ClosePrinterContext(context);
        return -1;
    }
    RestoreProviderFlags(context, jobStacker, providerFlag);

    info->UserData = reinterpret_cast<ULONG_PTR>(context);
    ApplyLocaleDefaults(context);
    if (bidi.TrayDefaultsPending()) {
        // Applied a second time, so the device's trays win over what the merge and the locale
        // defaults set. The snapshot below therefore includes them.
        ApplyBidiTrayDefaults(context);
        std::memcpy(snapshot.get(), context->devMode->bytes, GetDevModeBufferSize());
    }

    ContextWorkArea& work = *context->workArea;
    work.inputDevMode = header->pdmIn;
    work.outputDevMode = header->pdmOut;
    work.documentMode = header->fMode;
    work.sheetCallback = info->pfnComPropSheet;
    work.sheetHandle = info->hComPropSheet;
    work.sheetApplied = kSheetNotApplied;
    work.sheetKind = 1;
    // With no tray defaults pending this stores a null snapshot, which RestoreSnapshot takes as
    // nothing to put back.
    work.bidiSnapshot = std::move(snapshot);
    AddPropertyPages(context, 1);
    return 1;
}

// The job items and authentication texts exchanged with the job-control library after OK.
void ExchangeJobItems(PrinterContext* context) {
    BeginJobControlSession(context);
    if (QueryModelFeature(context, 0, nullptr)) {
        WriteJobControlItems(context, kDocumentItemsAtDestroy);
        // Bit 1 stands for the user name and bit 2 for the password. A result of 1 leaves the name
        // alone, sends code 10 and sets the password item to 0; a result of 0 does this for both.
        const uint32_t present = GetAuthenticationFieldsPresent(context, 3);
        if (!(present & 1)) {
            SendJobControlCode(context, kEmptyUserNameCode);
            SetItemValue(context, kSettingAuthenticationUserName, 0);
        }
        if (!(present & 2)) {
            SendJobControlCode(context, kEmptyPasswordCode);
            SetItemValue(context, kSettingAuthenticationPassword, 0);
        }
    } else {
        WriteJobControlItems(context, kDocumentItems);
    }
    // Reading follows the writes of either branch and stays inside the same session.
    ReadJobControlItems(context, 1);
    EndJobControlSession(context);
}

// Puts the device mode of INIT (after the device's trays) back and commits it; false when the
// output device mode could not be written.
bool RestoreSnapshot(PrinterContext* context) {
    ContextWorkArea& work = *context->workArea;
    if (!work.bidiSnapshot) return true;
    std::memcpy(context->devMode->bytes, work.bidiSnapshot.get(), GetDevModeBufferSize());
    // Freed once copied, so the snapshot can be put back only once.
    work.bidiSnapshot.reset();
    return CommitDocumentSheet(context) == 1;
}

// OK to the sheet when the output device mode was written; otherwise the sheet answers the failure
// (its last error set by the write) and never OK.
void ReportSheetOutcome(PROPSHEETUI_INFO* info, PrinterContext* context, bool written) {
    if (written) {
        ReportSheetOk(info, context);
    } else {
        // The cast through LONG_PTR extends the sign, so the negative code keeps its value in a
        // 64-bit Result.
        info->Result = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(ERR_CPSUI_GETLASTERROR));
    }
}

LONG DestroyDocumentSheet(PROPSHEETUI_INFO* info, PrinterContext* context, const BidiState& bidi) {
    ContextWorkArea& work = *context->workArea;
    const bool pending = bidi.TrayDefaultsPending();
    if (work.dialogAccepted == 1) {
        // The exchange can clear authentication items, so it runs before the commit that writes
        // the output device mode.
        ExchangeJobItems(context);
        // Without DM_UPDATE (1) or DM_COPY (2) no output was asked for, and that counts as
        // written. Mode 4 gives 4 & 3 = 0 and skips the commit; mode 6 gives 2 and commits.
        const bool written = !(work.documentMode & (DM_UPDATE | DM_COPY)) || CommitDocumentSheet(context) == 1;
        if (pending) ApplyBidiExDone(context);
        if (IsSaveDeviceSetupEnabled()) {
            SaveItemsToDefaultBundle(context);
            WritePrinterSectionItems(nullptr, 8, context);
        }
        // A failed commit does not stop the saving steps above; it only changes the answer given
        // here.
        ReportSheetOutcome(info, context, written);
    } else if (IsWindows2000OrLater() && work.sheetApplied == kSheetApplied) {
        if (pending) ApplyBidiExDone(context);
        ReportSheetOk(info, context);
    } else if (work.sheetApplied == kSheetApplyFailed) {
        // Cancelled after an Apply whose output device mode could not be written: the caller holds
        // no device mode of the settings applied, so the sheet answers the failure, never OK.
        if (pending) ApplyBidiExDone(context);
        // The failure result sends the caller to the last error, and nothing is written in this
        // branch that would set one.
        SetLastError(ERROR_INVALID_PARAMETER);
        ReportSheetOutcome(info, context, false);
    } else if (!pending) {
        info->Result = 0;
    } else {
        // A plain cancel with trays pending does not answer 0: the settings of INIT go back to the
        // caller, and the sheet answers OK if that write succeeds. The restore comes before
        // ApplyBidiExDone.
        const bool written = RestoreSnapshot(context);
        ApplyBidiExDone(context);
        ReportSheetOutcome(info, context, written);
    }
    // Comes last because every branch above still uses the context or its work area.
    CloseSheetContext(info, context);
    return 1;
}

}  // namespace

LONG RunDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) {
    if (!info) {
        auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(lParam);
        if (!header) return -1;
        // The install state matters only when a mode and an output buffer are given. A call with
        // fMode 0, which asks for the device mode's size, goes through without the check.
        if (header->fMode && header->pdmOut && CheckInstallState(header->hPrinter) != 1) return -1;
        return tavl::ApplyDocumentPropertiesSilently(header);
    }
    DOCUMENTPROPERTYHEADER* header = DocumentHeaderOf(info);
    if (!header || CheckInstallState(header->hPrinter) != 1) return -1;
    if (info->Reason == PROPSHEETUI_REASON_INIT) return InitDocumentSheet(info, header);
    PrinterContext* context = SheetContextOf(info);
    if (!context) return -1;
    // Computed anew on each call, since the state found at INIT was a local there; only DESTROY
    // uses it.
    const BidiState bidi = ComputeBidiState(context, header->hPrinter);
    switch (info->Reason) {
        case PROPSHEETUI_REASON_GET_INFO_HEADER:
            FillInfoHeader(reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam), header->pszPrinterName);
            return 1;
        case PROPSHEETUI_REASON_DESTROY:
            return DestroyDocumentSheet(info, context, bidi);
        case PROPSHEETUI_REASON_SET_RESULT:
            info->Result = static_cast<ULONG_PTR>(reinterpret_cast<const SETRESULT_INFO*>(lParam)->Result);
            return 1;
        case PROPSHEETUI_REASON_GET_ICON:
            return -1;
    }
    return 1;
}

}  // namespace tavl::ui
