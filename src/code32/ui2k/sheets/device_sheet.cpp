// DrvDevicePropertySheets: the device sheet's reasons.
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/dm_state_flags.h"
#include "common/devmode/merge_steps.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/settings_files/printer_level_transfer.h"
#include "common/system/registry_values.h"
#include "common/system/system_tests.h"
#include "platform/spooler/winspool.h"
#include "ui2k/sheets/property_sheets.h"
#include "ui2k/sheets/sheet_context.h"
#include "ui2k/sheets/sheets_needs.h"

namespace tavl::ui {
namespace {

// Answers each reason the property sheet interface sends for the device sheet, with one printer
// context kept between the calls. INIT opens the context, merges the device mode and parks the
// pointer in UserData; later reasons fetch it from there, and DESTROY saves if the dialog was
// accepted and then closes it. The LONG returned says whether the reason was handled, while the
// user's outcome travels in info->Result.
constexpr uint32_t kMergeDeviceSheet = 0x400000A;
constexpr uint32_t kDeviceItems = 8192;

DEVICEPROPERTYHEADER* DeviceHeaderOf(const PROPSHEETUI_INFO* info) {
    return reinterpret_cast<DEVICEPROPERTYHEADER*>(info->lParamInit);
}

// INIT up to the context's place in UserData; false (nothing left open) on failure.
bool OpenDeviceSheet(PROPSHEETUI_INFO* info, DEVICEPROPERTYHEADER* header) {
    PrinterContext* context = OpenSheetContext(header->hPrinter, kAccessPropertySheets);
    if (!context) return false;
    RunSheetStartSteps(context, header->hPrinter);
    if (!GetRemotePrinterFlag(context) && IsBidiCacheValid(context)) LoadBidiCache(context);
    SendBidiStateNotification(context, 0);
    if (IsWindows2000OrLater()) {
        SetDmOsClassNew(context);
    } else {
        SetDmOsClassOld(context);
    }
    SetDmUserDefaultOn(context);
    SetDmDeviceSheetOn(context);
    // Has to come before the preset refresh below, which is skipped when this flag is set.
    SetNoPermissionFlag(context, (header->Flags & DPS_NOPERMISSION) ? 1 : 0);
    SetJobStackerFlag(context, IsAddOnInstalled(2) ? 1 : 0);
    QueryUserCodeProvider(context);
    if (QueryModelFeature(context, 0, nullptr)) ImportJobControlItems(context, kDeviceItems);
    if (!GetNoPermissionFlag(context) && GetDeviceConfigValid(context) == 0) RunPresetRefresh(context, 2);
    // The device sheet has no caller's device mode, hence the null input. On failure the context
    // is closed here, because UserData does not hold it yet and no later reason could reach it.
    if (!MergeInputDevMode(context, nullptr, kMergeDeviceSheet)) {
        ClosePrinterContext(context);
        return false;
    }
    info->UserData = reinterpret_cast<ULONG_PTR>(context);
    return true;
}

LONG FinishDeviceSheetInit(PROPSHEETUI_INFO* info, PrinterContext* context, DEVICEPROPERTYHEADER* header) {
    ApplyLocaleDefaults(context);
    // Set again although OpenDeviceSheet set them, so that the pages start with these values
    // whatever the merge and the locale defaults left behind.
    SetDmUserDefaultOn(context);
    SetDmDeviceSheetOn(context);
    const bool noPermission = (header->Flags & DPS_NOPERMISSION) != 0;
    SetNoPermissionFlag(context, noPermission ? 1 : 0);
    ContextWorkArea& work = *context->workArea;
    // The work area is filled before AddPropertyPages, which is given only the context and the
    // sheet kind.
    work.deviceSheetWritable = noPermission ? 0 : 1;
    work.sheetCallback = info->pfnComPropSheet;
    work.sheetHandle = info->hComPropSheet;
    work.sheetApplied = kSheetNotApplied;
    work.sheetKind = 2;
    AddPropertyPages(context, 2);
    return 1;
}

LONG DestroyDeviceSheet(PROPSHEETUI_INFO* info, PrinterContext* context) {
    if (context->workArea->dialogAccepted == 1) {
        // The items are exchanged before the sheet is saved, so the save works on the context as
        // the exchange left it. Reporting OK still needs the context, so closing it comes last.
        ExchangeDeviceSheetItems(context);
        SaveDeviceSheet(context);
        if (IsSaveDeviceSetupEnabled()) {
            SaveItemsToDefaultBundle(context);
            WritePrinterSectionItems(nullptr, 8, context);
        }
        RunPresetRefresh(context, 1);
        if (IsPrinterDataWritable(context)) ClearBidiCache(context);
        ReportSheetOk(info, context);
    } else {
        info->Result = 0;
    }
    CloseSheetContext(info, context);
    return 1;
}

}  // namespace

LONG RunDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) {
    if (!info || !DeviceHeaderOf(info)) return -1;
    DEVICEPROPERTYHEADER* header = DeviceHeaderOf(info);
    // DESTROY skips the install check: if the state changed while the sheet was open, the context
    // must still be closed.
    if (info->Reason != PROPSHEETUI_REASON_DESTROY && CheckInstallState(header->hPrinter) != 1) return -1;
    if (info->Reason == PROPSHEETUI_REASON_INIT && !OpenDeviceSheet(info, header)) return -1;
    PrinterContext* context = SheetContextOf(info);
    if (!context) return -1;
    // The directory service learns of the printer at every reason.
    PRINTER_INFO_7W publish{nullptr, DSPRINT_UPDATE};
    // The result is not looked at, so a failed publish does not fail the reason.
    SetPrinterW(header->hPrinter, 7, reinterpret_cast<LPBYTE>(&publish), 0);
    // What lParam points to depends on the reason: a header to fill for GET_INFO_HEADER, a
    // SETRESULT_INFO for SET_RESULT. It must not be cast before the reason is known.
    switch (info->Reason) {
        case PROPSHEETUI_REASON_INIT:
            return FinishDeviceSheetInit(info, context, header);
        case PROPSHEETUI_REASON_GET_INFO_HEADER:
            FillInfoHeader(reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam), header->pszPrinterName);
            return 1;
        case PROPSHEETUI_REASON_DESTROY:
            return DestroyDeviceSheet(info, context);
        case PROPSHEETUI_REASON_SET_RESULT:
            info->Result = static_cast<ULONG_PTR>(reinterpret_cast<const SETRESULT_INFO*>(lParam)->Result);
            return 1;
        case PROPSHEETUI_REASON_GET_ICON:
            return -1;
    }
    return 1;
}

}  // namespace tavl::ui
