// The steps both sheets and the silent path share.
#include "ui2k/sheets/sheet_context.h"

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "common/bidi/device_config_cache.h"
#include "common/devmode/dm_state_flags.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"
#include "common/resources/driver_messages.h"
#include "common/settings/font_list_handles.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winddiui.h"
#include "ui2k/sheets/sheets_needs.h"

namespace tavl::ui {
namespace {

// Prepares the printer context a property sheet works on, and reports its result and closes it at
// the end. OpenSheetContext yields the context, into which the start steps and the flag setters
// then write settings and state flags. RestoreProviderFlags belongs after a merge and takes
// answers remembered before it. The sheet carries the context as a number in UserData;
// SheetContextOf reads it back until CloseSheetContext zeroes the field.
constexpr WORD kSheetIconId = 64082;

// The declared public and private sizes must add up to the full size exactly: with a full size of
// 1220, 220 + 1000 passes, while 220 + 1004 is rebuilt just as a short one is. The validity check
// runs only once the sizes match.
bool DevModeNeedsRepair(PrinterContext* context) {
    const DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return true;
    const DEVMODEW* publicPart = GetPublicDevMode(devmode);
    return static_cast<uint32_t>(publicPart->dmSize) + publicPart->dmDriverExtra != GetFullDevModeSize() ||
           !IsValidPrivateDevMode(devmode);
}

void ApplyFirstRunSettings(PrinterContext* context) {
    WCHAR path[260] = {};
    if (!MakeMachineSettingsPath(path, 260, u"TV22J170.ini", context)) return;
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return;
    const WCHAR* printerName = context->workArea->printerName;
    // A missing key reads as -1 and matches neither case, so the settings then stay as they are.
    switch (ReadIniInt(printerName, u"TavlInstDone", -1, path)) {
        case 1:
            // Only the low byte of the stored number is kept: 1041 (0x411) becomes 17 (0x11).
            SetItemValue(context, kSettingLanguageId, ReadIniInt(printerName, u"DispLang", 0, path) & 0xFF);
            break;
        case 0:
            ApplyFirstRunDefaults(printerName, context);
            break;
    }
}

}  // namespace

PrinterContext* OpenSheetContext(HANDLE printer, uint32_t accessWord) {
    PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, accessWord);
    if (!context) return nullptr;
    if (!context->modelImage) {
        // The caller gets null and so has no pointer to close; the context must be closed here.
        ClosePrinterContext(context);
        return nullptr;
    }
    if (DevModeNeedsRepair(context)) {
        // The order matters: the stored settings are loaded last, on top of the rebuilt defaults.
        BuildDefaultDevMode(context);
        FreeFontItemBuffers(context);
        LoadAllSettingsWithBidi(context);
    }
    return context;
}

void RunSheetStartSteps(PrinterContext* context, HANDLE printer) {
    // A settings INI refused for its size (another user may have grown the shared one) leaves the
    // sheets without the user's presets and settings: the user is told so as the sheets open.
    if (IsSettingsIniRefused(context)) {
        ShowSystemErrorMessage(context, kErrorFileTooLarge, nullptr);
    }
    HandlePrinterRename(context);
    ApplyFirstRunSettings(context);
    SetTerminalServerFlag(context, IsTerminalServerMode(printer) ? 1 : 0);
    SetAdministratorFlag(context, IsUserAdministrator(context) ? 1 : 0);
}

BidiState ComputeBidiState(PrinterContext* context, HANDLE printer) {
    BidiState state;
    state.exDone = IsBidiExApplied(context);
    // The condition groups as (remote or no cache) ? flag : cache. It reads the remote-printer
    // flag, so that flag has to be set before this call.
    state.on = GetRemotePrinterFlag(context) || !HasBidiCache(context) ? IsBidiFlagSet(printer, context)
                                                                      : IsBidiCacheValid(context) != FALSE;
    return state;
}

void SetDocumentModeFlags(PrinterContext* context, uint32_t fMode) {
    // On these systems fMode is not consulted: the user-default flag is switched on whatever the
    // caller passed.
    if (IsWindows2000BeforeSp4()) {
        SetDmUserDefaultOn(context);
        SetDmOsClassNew(context);
        return;
    }
    SetUserDefaultFlag(context, (fMode & DM_USER_DEFAULT) ? 1 : 0);
    if (IsWindows2000OrLater()) {
        SetDmOsClassNew(context);
    } else {
        SetDmOsClassOld(context);
    }
}

void RestoreProviderFlags(PrinterContext* context, bool jobStackerInstalled, BYTE providerFlag) {
    SetJobStackerFlag(context, jobStackerInstalled ? 1 : 0);
    // Only the value 1 counts as on; 0, 2 or anything else clears both flags, which change
    // together.
    if (providerFlag == 1) {
        SetDmUserCodeDllOn(context);
        SetDmUserCodeDll2On(context);
    } else {
        SetDmUserCodeDllOff(context);
        SetDmUserCodeDll2Off(context);
    }
}

PrinterContext* SheetContextOf(const PROPSHEETUI_INFO* info) {
    return info ? reinterpret_cast<PrinterContext*>(info->UserData) : nullptr;
}

void ReportSheetOk(PROPSHEETUI_INFO* info, PrinterContext* context) {
    info->Result = CPSUI_OK;
    // The result field is set even without a callback; with one, the interface is told as well.
    if (context->workArea->sheetCallback) {
        context->workArea->sheetCallback(context->workArea->sheetHandle, CPSFUNC_SET_RESULT, 0, CPSUI_OK);
    }
}

void FillInfoHeader(PROPSHEETUI_INFO_HEADER* header, LPWSTR printerName) {
    header->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
    // The header keeps the caller's pointer, not a copy, so the string must live as long as the
    // header is read.
    header->pTitle = printerName;
    header->hInst = GetUiModuleHandle();
    header->IconID = kSheetIconId;
}

void CloseSheetContext(PROPSHEETUI_INFO* info, PrinterContext* context) {
    // The snapshot is dropped while the context is still open, because the work area is reached
    // through it. Zeroing UserData afterwards makes SheetContextOf return null instead of a closed
    // context.
    context->workArea->bidiSnapshot.reset();
    ClosePrinterContext(context);
    info->UserData = 0;
}

}  // namespace tavl::ui
