// Loading a settings file into a context and saving a context's settings into one.

#include "common/settings_files/settings_file_load_save.h"

#include <cstring>

#include "common/base/load_status.h"
#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/devmode_steps.h"
#include "common/devmode/public_field_sync.h"
#include "common/devmode/user_list_index.h"
#include "common/ini/ini_access.h"
#include "common/job_control/job_control.h"
#include "common/library_variant/library_variant.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/free_size_records.h"
#include "common/paper/stamp_entries.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/printer_section_stand_in.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/settings_file_transfer.h"
#include "common/module_ini/regional_defaults.h"
#include "common/preset_install/path_macros.h"
#include "common/preset_install/settings_file_copy.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_identity.h"
#include "common/system/settings_mutex.h"
#include "platform/spooler/devmode.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

constexpr uint16_t kFirstPrinterLevelSetting = 10001;
constexpr uint16_t kLastPrinterLevelSetting = 10385;

// OS kinds of the device-mode state flags.
enum : LONG_PTR {
    kOsWindows95 = 0,
    kOsWindowsNt4 = 1,
    kOsWindows98 = 3,
};

// The job values the store keeps win over a loaded file's user code; the file's others go to it.
constexpr uint32_t kJobValuesKeptFromStore = 0x1;
constexpr uint32_t kJobValuesTakenFromFile = 14494;
// The merge that follows a whole load: the context's own device mode again, as a settings file.
constexpr uint32_t kSettingsFileMergeFlags = 0x10000008;

constexpr size_t kVersionChars = 16;

// The mutex for the length of one worker.
// Whether the file has a section named after the driver (it was saved as whole settings).
bool HasDriverSection(PrinterContext* context, const WCHAR* path) {
    WCHAR version[kVersionChars] = {};
    ReadIniString(GetDriverName(context), kKeyTstVersion, u"*", version, kVersionChars, path);
    return WideCompare(version, u"*") != 0;
}

// Custom sizes and the stamp in use are kept in their entries as the file left them.
void StoreLoadedUserEntries(PrinterContext* context) {
    const int outputSize = GetFreeSizeIndexOfOutputPaper(context);
    if (outputSize >= 0) {
        SaveFreeSize(context, outputSize);
        StoreFreeSizeRecord(context, outputSize);
    }
    const int sourceSize = GetFreeSizeIndexOfPaper(context);
    if (sourceSize >= 0) {
        StoreSourceFreeSizeRecord(context, sourceSize);
        ApplyFreeSizeRecord(context, sourceSize);
        SaveFreeSize(context, sourceSize);
    }
    int stamp = GetActiveStampIndex(context);
    if (stamp >= 0) {
        const int count = GetStampCount(context);
        if (stamp >= count) {
            // A stamp the list does not hold is appended as a new entry.
            stamp = count;
            SetItemValue(context, kSettingWatermarkId, stamp);
        }
        SaveStamp(context, stamp);
    }
}

// Systems before Windows 2000 know no colour matching of the device mode's kind.
void ApplyOsKind(PrinterContext* context, LONG_PTR osKind) {
    if (osKind == kOsWindows95 || osKind == kOsWindowsNt4) {
        SetItemValue(context, kSettingIcmMethod, 1);
        SetItemValue(context, kSettingIcmIntent, 1);
        SetItemValue(context, kSettingDmFields,
                     GetItemValue(context, kSettingDmFields) & ~static_cast<LONG_PTR>(DM_ICMMETHOD | DM_ICMINTENT));
        SetItemValue(context, kSettingColorMatching, 0);
        SetItemValue(context, kSettingIcmType, GetImageItemDefault(context, kSettingIcmType));
        SetItemValue(context, kSettingIcmIntentItem, GetImageItemDefault(context, kSettingIcmIntentItem));
    }
    const LONG_PTR fields = GetItemValue(context, kSettingDmFields);
    const bool mediaType = osKind == kOsWindows95 || osKind == kOsWindows98;
    SetItemValue(context, kSettingDmFields,
                 mediaType ? fields | DM_MEDIATYPE : fields & ~static_cast<LONG_PTR>(DM_MEDIATYPE));
    SetItemValue(context, kSettingOsKind, osKind);
}

void FinishWholeSettingsLoad(PrinterContext* context, LONG_PTR osKind) {
    StoreLoadedUserEntries(context);
    ApplyOsKind(context, osKind);
    const int quality = GetActiveQualityIndex(context);
    if (quality >= 0) SaveQualityByIndex(context, quality);
    SetItemValue(context, kSettingPresetNo, kNoPresetSelected);

    // The setting held at 0 around the merge: tdmUIModeChange, in the application library
    // tdmAdjustMode (128).
    const uint16_t heldSetting = GetLibraryVariant().settingsLoadHoldsAdjustMode ? uint16_t{128} : kSettingUiModeChange;
    const bool uiModeChange = GetItemValue(context, heldSetting) == 1;
    if (uiModeChange) SetItemValue(context, heldSetting, 0);
    ApplyLocaleDefaults(context);
    // Only the user interface exchanges the job values with the job-control library here.
    if (!GetLibraryVariant().settingsLoadSkipsJobControl) {
        BeginJobControlSession(context);
        ReadJobControlItems(context, kJobValuesKeptFromStore);
        WriteJobControlItems(context, kJobValuesTakenFromFile);
        EndJobControlSession(context);
    }
    MergeInputDevMode(context, nullptr, kSettingsFileMergeFlags);
    NotifySettingsReplaced(context);
    if (uiModeChange) SetItemValue(context, heldSetting, 1);
}

// A refused quality file is replaced by the driver's own copy of it.
void ReinstallQualityFile(const WCHAR* path, PrinterContext* context) {
    WCHAR driverCopy[kPathChars] = {};
    if (MakeDriverQualityFilePath(driverCopy, path, context)) {
        CopySettingsFile(path, driverCopy, kPartQuality, context);
    }
}

// The current custom sizes, stamp and quality brought from their entries into the settings.
void BringInUserEntries(PrinterContext* context) {
    const int sourceSize = GetFreeSizeIndexOfPaper(context);
    if (sourceSize >= 0) LoadSourceFreeSize(context, sourceSize);
    const int outputSize = GetFreeSizeIndexOfOutputPaper(context);
    if (outputSize >= 0) LoadFreeSize(context, outputSize);
    const int stamp = GetActiveStampIndex(context);
    if (stamp >= 0) ApplyStamp(context, stamp);
    const int quality = GetActiveQualityIndex(context);
    if (quality >= 0) ApplyQualityByIndex(context, quality);
    QueryFeatureModuleFlag(context);
    SyncDevModeAndItems(context->devMode, context, 2);
}

// FALSE when either transfer failed: a section the file refused (a write that would take it past
// its bound) is reported, not only the authentication items.
BOOL TransferWithAuthentication(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context) {
    const BOOL items = TransferSettingsFileItems(printer, path, mask, context);
    const BOOL authentication =
        TransferAuthenticationItems(path, mask, context, kFirstPrinterLevelSetting, kLastPrinterLevelSetting);
    return items && authentication ? TRUE : FALSE;
}

}  // namespace

BOOL LoadSettingsFile(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr) return FALSE;
    PrinterSectionStandIn standIn(context);
    if (((mask & ~(kPartRead | kPartQuiet)) == 0 || (mask & kPartDriverSection)) && IsDriveLetterPath(path) &&
        HasDriverSection(context, path)) {
        standIn.Replace(GetDriverName(context));
    }
    return LoadSettingsFileCore(printer, path, mask, context);
}

BOOL LoadSettingsFileCore(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr) return FALSE;
    SettingsLock lock(context);
    const bool whole = IsWholeSettingsMask(mask);
    const LONG_PTR osKind = whole ? GetItemValue(context, kSettingOsKind) : 0;

    const BOOL items = TransferSettingsFileItems(printer, path, mask | kPartRead, context);
    const uint32_t status = GetLoadStatus(context);
    const BOOL authentication = TransferAuthenticationItems(path, mask | kPartRead, context, kFirstPrinterLevelSetting,
                                                            kLastPrinterLevelSetting);
    BOOL result = items && authentication ? TRUE : FALSE;
    if (status == kTransferHeaderRefused && (mask & kPartQuality)) {
        ReinstallQualityFile(path, context);
        result = TRUE;
    }
    if (whole) FinishWholeSettingsLoad(context, osKind);
    SetLoadStatus(context, status);
    return result;
}

BOOL SaveSettingsFile(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr) return FALSE;
    PrinterSectionStandIn standIn(context);
    if (mask & kPartLanguageSection) {
        standIn.Replace(GetLanguageSection(context));
        mask &= ~kPartLanguageSection;
    } else if ((mask & ~(kPartWrite | kPartQuiet)) == 0) {
        standIn.Replace(GetDriverName(context));
    }
    return SaveSettingsFileCore(printer, path, mask, context);
}

BOOL SaveSettingsFileCore(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr || context->devMode == nullptr) return FALSE;
    SettingsLock lock(context);
    if (mask & ~(kPartWrite | kPartPreset | kPartQuiet)) {
        return TransferWithAuthentication(printer, path, mask | kPartWrite, context);
    }
    // Whole settings and presets: written as the user would see them, then the context comes back.
    const uint32_t size = GetDevModeBufferSize();
    MemoryBlock<BYTE[]> copy = AllocArrayBlock<BYTE>(size);
    if (!copy) return FALSE;
    std::memcpy(copy.get(), context->devMode, size);
    BringInUserEntries(context);
    const BOOL result = TransferWithAuthentication(printer, path, mask | kPartWrite, context);
    std::memcpy(context->devMode, copy.get(), size);
    return result;
}

}  // namespace tavl
