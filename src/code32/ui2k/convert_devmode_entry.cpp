// DrvConvertDevMode: the spooler's device-mode conversions, with the install work a driver default
// or a first conversion of the printer's stored default brings along.
#include "ui2k/convert_devmode_entry.h"

#include <cstring>
#include <string_view>

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/caller_devmode.h"
#include "common/devmode/devmode_conversion.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/devmode_steps.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/files/file_ops.h"
#include "common/files/settings_folders.h"
#include "common/availability/print_notification.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/user_list_files.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_data.h"
#include "common/system/printer_paths.h"
#include "common/system/settings_mutex.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "ui2k/sheets/entry_scopes.h"
#include "ui2k/ui_entry_needs.h"

namespace tavl {

namespace {

constexpr uint16_t kContextKindForConversion = 0x300;  // full context, no mutex, no administrator test
constexpr uint32_t kModelFilesFromConversion = 4096;
constexpr int kCategoryPrinter = 2;
constexpr uint32_t kSaveForced = 0x80000004;
constexpr uint32_t kMergeStoredDefault = 0x4000008;

PrinterContext* OpenConversionContext(HANDLE printer) {
    return OpenPrinterContextEx(printer, printer, nullptr, kContextKindForConversion, kAccessPropertySheets);
}

// The driver's full device mode into a buffer the caller sized for it.
void CopyContextDevModeTo(const PrinterContext* context, DEVMODEW* output) {
    if (output) std::memcpy(output, context->devMode->bytes, GetFullDevModeSize());
}

const DEVMODEW* ContextPublic(const PrinterContext* context) {
    return reinterpret_cast<const DEVMODEW*>(context->devMode->bytes);
}

// The context's device mode written into a converted output in the layout the output announces,
// never past it. False with the last error set when it cannot be written whole.
bool CopyContextDevModeIntoLayout(const PrinterContext* context, DEVMODEW* output) {
    if (output == nullptr) return true;
    DEVMODEW layout{};
    layout.dmSpecVersion = output->dmSpecVersion;
    layout.dmDriverVersion = output->dmDriverVersion;
    layout.dmSize = output->dmSize;
    layout.dmDriverExtra = output->dmDriverExtra;
    if (CopyDevModeWithinSizes(ContextPublic(context), &layout, output) == 1) return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// The converted device mode taken into the context: the output when it has the driver's full layout,
// else the input it was converted from (a convertible input always has it).
void TakeConvertedDevMode(PrinterContext* context, const DEVMODEW* input, const DEVMODEW* output) {
    const DEVMODEW* converted = IsFullDevModeLayout(output) ? output : input;
    if (IsFullDevModeLayout(converted)) std::memcpy(context->devMode->bytes, converted, GetFullDevModeSize());
}

// The driver's default device mode for the spooler: taken from an installed printer's settings, or
// installed now under the settings mutex.
int WriteDriverDefault(const WCHAR* printerName, DEVMODEW* output) {
    const OwnedPrinter printer = OpenPrinterForInstall(printerName);
    if (!printer) return 0;
    InstallingFlagScope installing;
    if (IsBatchInstallDone(printer.Get()) && HasPrinterDefaultDevMode(printer.Get())) {
        const OwnedContext context(OpenConversionContext(printer.Get()));
        if (!context) return 0;
        BuildDefaultDevMode(context.Get());
        CopyContextDevModeTo(context.Get(), output);
        return 1;
    }
    LockSettings(nullptr);
    const bool installed = InstallPrinterSettings(printer.Get(), reinterpret_cast<BYTE*>(output), kInstallFirstDefault);
    UnlockSettings(nullptr);
    if (!installed) return 0;
    installing.End();
    const bool clientSide = std::u16string_view(printerName).find(u"\\Client") != std::u16string_view::npos;
    const int scope = clientSide ? kRecordMachine : kRecordFirstInstall;
    return WriteInstallRecord(printer.Get(), kInstallTypeFull, scope) ? 1 : 0;
}

// wdmCustomFunc1 back to its compiled default, saved with the printer-level settings.
void ResetCustomFunctionAndSave(HANDLE printer, PrinterContext* context) {
    QueryFeatureModuleFlag(context);
    SetItemValue(context, kSettingCustomFunc1, static_cast<LONG_PTR>(GetImageItemDefault(context, kSettingCustomFunc1)));
    SaveAllSettings(printer, context, kCategoryPrinter, kSaveForced);
}

void RunPrintNotificationIfModelAsks(PrinterContext* context, uint32_t mode) {
    if (QueryModelFeature(context, kFeaturePrintNotification, nullptr)) QueryPrintNotification(context, mode);
}

// The install work of a conversion of the printer's stored default, by how old the input is;
// the install type for the record, or 0 when a step failed.
int InstallForConversion(HANDLE printer, const WCHAR* printerName, PrinterContext* context, int version,
                         DEVMODEW* input, DEVMODEW* output) {
    if (HasPendingInstallSettings(printerName) || HasPendingModelInstallSettings(printerName, printer)) {
        const bool installed = InstallPrinterSettings(printer, reinterpret_cast<BYTE*>(output), kInstallPendingSection);
        return installed ? kInstallTypePendingSection : 0;
    }
    if (version == 1) {
        UpdateModelDatabase(context);
        TakeConvertedDevMode(context, input, output);
        InstallModelFiles(context, kModelFilesFromConversion);
        ResetCustomFunctionAndSave(printer, context);
        UpgradeDevModeVersion(input, context);
        RunPrintNotificationIfModelAsks(context, 1);
        MergeInputDevMode(context, nullptr, kMergeStoredDefault);
        RefreshUserLists(printer, context);
        const bool written = CopyContextDevModeIntoLayout(context, output);
        CopyModelDefaultLists(printer, 0, 1, context);
        RepairSettingsSecurity(context);
        return written ? kInstallTypeRepair : 0;
    }
    if (version == 2) {
        if (!InstallPrinterSettings(printer, reinterpret_cast<BYTE*>(output), kInstallFull)) return 0;
        if (output) {
            BuildDefaultDevMode(context);
            RunPrintNotificationIfModelAsks(context, 0);
            if (!CopyContextDevModeIntoLayout(context, output)) return 0;
        }
        return kInstallTypeFull;
    }
    UpdateModelDatabase(context);
    InstallModelFiles(context, kModelFilesFromConversion);
    CopyModelDefaultLists(printer, 0, 1, context);
    ResetCustomFunctionAndSave(printer, context);
    RepairSettingsSecurity(context);
    return kInstallTypeRepair;
}

// Whether the caller may do the machine's install work on the printer: it administers a printer of
// this machine (the printer opened for it), and is an administrator of this machine for a connection
// (which every user opens to use). The spooler converts a user's own default device mode while
// impersonating her: that conversion is hers alone and starts no install of the printer, whose
// settings, files and records are the machine's.
bool MayInstall(const OwnedPrinter& printer) {
    return printer && (!IsRemotePrinterHandle(printer.Get()) || CheckAdministratorAccess());
}

// Whether the printer of that name opens for the caller's use.
bool OpensForUse(const WCHAR* printerName) {
    const ACCESS_MASK masks[] = {PRINTER_ACCESS_USE};
    return static_cast<bool>(OpenPrinterWithAccess(printerName, masks, 1));
}

// After a plain conversion: the first conversion of a printer with machine settings runs the
// install work its stored default needs, when the caller may do it; for any other user of the
// printer the converted device mode is the whole answer.
BOOL FinishConversion(const WCHAR* printerName, DEVMODEW* input, DEVMODEW* output) {
    const int version = CheckDevModeVersion(input);
    const OwnedPrinter printer = OpenPrinterForInstall(printerName);
    if (!MayInstall(printer)) return printer || OpensForUse(printerName) ? TRUE : FALSE;
    WCHAR settingsIni[kPathChars] = {};
    if (BuildSettingsIniPath(settingsIni, kPathChars, 0, printer.Get()) && !FileExists(settingsIni)) return TRUE;

    InstallingFlagScope installing;
    const OwnedContext context(OpenConversionContext(printer.Get()));
    if (!context) return FALSE;
    SyncJobControlAtInstall(context.Get());
    StorePrinterNameValue(printer.Get());
    const int installType = InstallForConversion(printer.Get(), printerName, context.Get(), version, input, output);
    if (installType == 0) return FALSE;
    installing.End();
    return WriteInstallRecord(printer.Get(), installType, kRecordMachine) ? TRUE : FALSE;
}

}  // namespace

BOOL ConvertDevModeEntry(const WCHAR* printerName, DEVMODEW* input, DEVMODEW* output, DWORD* needed, DWORD mode) {
    const int status = ConvertDevModeForSpooler(printerName, input, output, needed, mode);
    if (mode == CDM_DRIVER_DEFAULT && status == 2) return WriteDriverDefault(printerName, output) == 1;
    if (mode == CDM_CONVERT && status == 1) return FinishConversion(printerName, input, output);
    return status == 1;
}

}  // namespace tavl
