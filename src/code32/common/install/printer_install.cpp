// Printer install: the orchestration and the package files it puts in place.
#include "common/install/printer_install.h"

#include <cstring>

#include "common/availability/model_switches.h"
#include "common/base/owned_handles.h"
#include "common/availability/print_notification.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/context/printer_context_steps.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_steps.h"
#include "common/devmode/dm_state_flags.h"
#include "common/devmode/merge_steps.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/files/driver_file_update.h"
#include "common/files/file_ops.h"
#include "common/files/folder_paths.h"
#include "common/files/settings_folders.h"
#include "common/ini/ini_access.h"
#include "common/install/bundle_files.h"
#include "common/install/folder_overrides.h"
#include "common/install/install_defaults.h"
#include "common/install/install_identity.h"
#include "common/install/install_needs.h"
#include "common/install/install_records.h"
#include "common/install/install_section_state.h"
#include "common/install/unfinished_install.h"
#include "common/base/path_pieces.h"
#include "common/job_control/job_control.h"
#include "common/model_tables/model_record.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/user_list_files.h"
#include "common/settings_store/font_list_store.h"
#include "common/bidi/device_config_cache.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/registry_values.h"
#include "common/system/system_tests.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

// Carries out a printer install on one open context: settings roots are settled first, then lists,
// model files and defaults, then feature modules are told and the context is closed.
// InstallPrinterSettings drives the sequence, and its kind value decides which steps a connection
// skips. InstallModelFiles copies what the model INI and default bundle name, and its result gates
// ApplyInstallDefaults, which fills in the settings. A pending-pack flag read midway travels into
// that step and decides whether the done key is written. Individual file copies are not checked,
// so one that fails does not stop the install.
constexpr int kPrinterLevelCategory = 2;
constexpr uint32_t kExportOnInstallMask = 0x0700;
constexpr uint32_t kConnectionResetMaskExtended = 0x009E;
constexpr uint32_t kClearOnInstallMask = 0x389F;
constexpr WCHAR kNumInstallFilesKey[] = u"NumInstallfiles";
// Stands for a missing count. It lies above the limit, so a section without the count key gets
// 65535, cut to 65534, and each possible number is tried.
constexpr INT kInstallFilesAbsent = 0xFFFF;
constexpr INT kInstallFilesLimit = 65534;
constexpr WCHAR kInstallFilesPrefix[] = u"Installfiles";
constexpr WCHAR kPackInstallDoneKey[] = u"PackInstallDone";
// The device-query facts an install resets, each written as 0 in its own size.
struct BidiFlagValue {
    const WCHAR* name;
    DWORD size;
};
// Sizes must not exceed 4, because ResetBidiFlags writes each value from one 32-bit zero; BidiFunc
// takes just its first byte.
constexpr BidiFlagValue kBidiFlagValues[] = {{u"BidiFlag", 4}, {u"BidiExFlag", 4}, {u"BidiFunc", 1}};

// Custom function 1 goes back to the model's default; the printer-level custom functions are saved.
void ResetCustomFunctions(HANDLE printer, PrinterContext* context) {
    // The default goes in before the save, so the save that follows stores the reset value rather
    // than the previous one.
    SetItemValue(context, kSettingCustomFunc1, GetImageItemDefault(context, kSettingCustomFunc1));
    SaveAllSettings(printer, context, kPrinterLevelCategory, kSaveCustomFunctionsOnly);
}

// A model that keeps its settings root elsewhere drops the default root on the system drive.
void RemoveDefaultSettingsRootIfMoved(HANDLE printer, PrinterContext* context) {
    // Either setting being nonzero marks a moved root. With both at 0 the default root is still in
    // use and must stay.
    if (GetCustomFunctionFlag(context, kSettingCustomFunc1) == 0 &&
        GetItemValue(context, kSettingHidden2Func7) == 0) {
        return;
    }
    WCHAR root[kPathChars] = {};
    // The directory is removed only when the registry value can be read; without it nothing is
    // touched.
    if (ReadDriverRegistryValue(u"_TAVLDirectory", root, sizeof root)) RemoveSettingsRootDirectory(printer);
}

// The install section's settings and bundle, or the model's bundle when either fails.
void ApplyInstallDefaults(PrinterContext* context, int kind, int reinstall, bool* pendingPack) {
    // Expects the model files to be in place already. The caller's pendingPack is an in-out flag:
    // it is cleared here when the fallback bundle is used, which suppresses the done key.
    const bool extended = QueryModelFeature(context, kFeatureExtendedJobControl, nullptr) != 0;
    PrepareJobControlStore(context);
    // Exported before the connection reset below, so the export sees the items as they were before
    // that reset.
    ExportJobControlItems(context, kExportOnInstallMask);
    if (kind == kInstallConnection) {
        BeginJobControlSession(context);
        ResetJobControlItems(context, extended ? kConnectionResetMaskExtended : kJobUserValues);
        // This session closes before the next one may open, so the two follow each other and do
        // not nest.
        EndJobControlSession(context);
    }
    // The answer is kept in a local so that the begin here and the end at the bottom stay paired,
    // even if the steps between change what the test would return.
    const bool session = HasContextInstallSettings(context) != FALSE;
    if (session) BeginJobControlSession(context);
    // The bundle is tried only after the INI settings succeed. If either returns false, the
    // model's own bundle is applied over whatever the first steps had already set.
    if (!(ApplyInstallIniSettings(context) && ApplyDefaultBundle(0, context, reinstall))) {
        ApplyModelDefaultBundle(0, kind, context);
        *pendingPack = false;
    }
    SyncUserCodeAtInstall(context);
    SyncPrinterIniKeys(context, 0, nullptr);
    const WCHAR* settingsIni = GetSettingsIniPath(context);
    const WCHAR* section = GetPrinterSection(context);
    if (*pendingPack) WriteIniString(section, kPackInstallDoneKey, u"1", settingsIni);
    if (kind == kInstallConnection) {
        WriteIniString(section, install_record_key::kDrvInstVersion, GetInstalledDriverVersion(), settingsIni);
        ConnectionInstallNotification notification{static_cast<uint32_t>(kind), 0};
        NotifyFeatureModules(context, kNotifyConnectionInstalled, &notification);
        // A connection gets a model database entry only if answer is 1 after the modules have been
        // notified; other kinds get one unconditionally.
        if (notification.answer == 1) WriteModelDatabaseEntry(context);
    } else {
        WriteModelDatabaseEntry(context);
    }
    if (session) EndJobControlSession(context);
}

void ResetBidiFlags(HANDLE printer) {
    const uint32_t zero = 0;
    for (const BidiFlagValue& value : kBidiFlagValues) WritePrinterDataBinary(printer, &zero, value.size, value.name);
}

// The model INI in use: a full name put in place from the driver folder, else the driver folder's
// copy (Windows 2000 on) or a copy in the system folder.
void LocateModelIni(PrinterContext* context, WCHAR (&path)[kPathChars]) {
    // The path stays empty when there is no model record or INI name, and InstallModelFiles takes
    // that as nothing to install.
    path[0] = 0;
    const WCHAR* name = context->modelRecord ? context->modelRecord->modelIniName : nullptr;
    if (name == nullptr || name[0] == 0) return;
    if (IsFullPath(name)) {
        InstallDriverFile(name, nullptr, kUpdateRefresh, context);
        WideCopyN(path, kPathChars, name);
    } else if (IsWindows2000OrLater()) {
        WideCopyN(path, kPathChars, GetModelIniPath(context));
    } else {
        InstallDriverFileToSystem(name, nullptr, kUpdateRefresh, context);
        MakeSystemFolderPath(path, kPathChars, name);
    }
}

void InstallSystemDll(const WCHAR* name, PrinterContext* context) {
    if (name != nullptr && name[0] != 0) InstallDriverFileToSystem(name, nullptr, kUpdateRefresh, context);
}

// The section has a key beginning with "Installfiles" (its key list, when longer than the
// listing buffer, counts as having one).
bool ListsInstallFiles(const WCHAR* modelIniPath, const WCHAR* section) {
    constexpr DWORD kKeyListChars = 16384;
    MemoryBlock<WCHAR[]> keys = AllocArrayBlock<WCHAR>(kKeyListChars);
    // When the listing can't be made the answer is true: the caller then probes the numbered keys,
    // which is slower but skips no file.
    if (!keys) return true;
    const DWORD length = ReadIniString(section, nullptr, u"", keys.get(), kKeyListChars, modelIniPath);
    // A length within two characters of the buffer means the list may be cut off. For example,
    // 16382 + 2 reaches 16384, so the answer is true without a search.
    if (length + 2 >= kKeyListChars) return true;
    const size_t prefixLength = WideLength(kInstallFilesPrefix);
    // The names lie end to end, each closed by a zero, and an empty name ends the list.
    // NumInstallfiles does not match, since the prefix must come first; a section with only the
    // count lists nothing.
    for (const WCHAR* key = keys.get(); *key != 0; key += WideLength(key) + 1) {
        if (WideCompareNoCaseN(key, kInstallFilesPrefix, prefixLength) == 0) return true;
    }
    return false;
}

}  // namespace

BOOL InstallPackageFiles(const WCHAR* modelIniPath, const WCHAR* section, PrinterContext* context) {
    // A section without any "Installfiles" key lists nothing; asking it for each of up to 65,534
    // keys would only cost time.
    if (!FileExists(modelIniPath) || !ListsInstallFiles(modelIniPath, section)) return TRUE;
    // A count of 0 or below runs no pass of the loop.
    INT count = ReadIniInt(section, kNumInstallFilesKey, kInstallFilesAbsent, modelIniPath);
    if (count > kInstallFilesLimit) count = kInstallFilesLimit;
    for (INT i = 1; i <= count; ++i) {
        WCHAR key[32];
        FormatWide(key, 32, u"Installfiles%u", static_cast<unsigned>(i));
        WCHAR target[kPathChars] = {};
        // A gap in the numbering is skipped, not taken as the end: with a count of 3 and no
        // Installfiles2, Installfiles3 is still installed.
        if (ReadIniString(section, key, u"", target, kPathChars, modelIniPath) == 0) continue;
        // Macros are expanded in place. An entry whose expansion fails is passed over and the rest
        // go on.
        if (ExpandPathMacros(target, kPathChars, 1, context)) {
            InstallDriverFile(target, nullptr, kUpdateRefresh, context);
        }
    }
    return TRUE;
}

// Fails only for a null context. A missing model INI, bundle or model record just leaves out its
// part.
BOOL InstallModelFiles(PrinterContext* context, uint32_t presetFlags) {
    if (context == nullptr) return FALSE;
    DistributeBundleConditions(context);
    const WCHAR* language = GetFileLanguageSection(context);
    WCHAR modelIni[kPathChars];
    LocateModelIni(context, modelIni);
    if (modelIni[0] != 0) InstallPackageFiles(modelIni, language, context);

    WCHAR bundle[kPathChars] = {};
    if (GetModelDefaultBundleName(context, bundle, kPathChars)) {
        if (IsFullPath(bundle)) {
            InstallDriverFile(bundle, nullptr, kUpdateRefresh, context);
        } else {
            // Turns the bare name into a path in the same buffer, so both calls below receive the
            // resolved bundle whichever branch ran.
            ResolveDriverDirPath(bundle, 0, context);
        }
        InstallPresetFiles(bundle, language, presetFlags | kInstallCopy, context, 0, nullptr);
        InstallQualityFiles(bundle, language, presetFlags | kInstallCopy, context);
    }
    if (context->modelRecord) {
        InstallSystemDll(context->modelRecord->commonModuleDllName, context);
        InstallSystemDll(context->modelRecord->applicationDllName, context);
    }
    return TRUE;
}

// Returns FALSE only when the context can't be opened; later steps don't change the result. The
// reinstall flag and open flags come from eventKind, so they must be worked out before kind folds
// the variants together.
BOOL InstallPrinterSettings(HANDLE printer, BYTE* devModeBuffer, int eventKind) {
    const int reinstall = eventKind == kInstallUserReinstall ? 1 : 0;
    // An install of the machine's settings is unfinished until its caller writes its record: a
    // process killed meanwhile leaves the mark, and the next open finishes the install.
    if (eventKind == kInstallFirstDefault || eventKind == kInstallFull || eventKind == kInstallPendingSection) {
        MarkInstallBegun(printer);
    }
    // A printer installed for the first time starts from its own settings, before its context
    // reads any: a deleted printer's section of the same name gives way.
    if (eventKind == kInstallFirstDefault || eventKind == kInstallFull || eventKind == kInstallPendingSection) {
        StartNewPrinterSection(printer);
    }
    const bool fullKind = eventKind == kInstallFull || eventKind == kInstallUserReinstall;
    uint16_t kindAndFlags = fullKind ? kContextKindInstallAlt : kContextKindInstall;
    kindAndFlags |= uint16_t{kOpenNoMutex} | uint16_t{kOpenSkipAdminTest};
    if (eventKind == kInstallPendingSection) kindAndFlags |= uint16_t{kOpenLoadAllSettings};
    PrinterContext* context = OpenPrinterContextEx(printer, printer, nullptr, kindAndFlags, kAccessPropertySheets);
    if (context == nullptr) return FALSE;
    int kind = eventKind;
    // From here two event kinds share another's path. A pending section, for example, opens with
    // all settings loaded, then runs as a first default install and also fills the caller's
    // buffer.
    if (kind == kInstallPendingSection) kind = kInstallFirstDefault;
    if (kind == kInstallUserReinstall) kind = kInstallFull;

    WCHAR printerName[kNameSlotChars] = {};
    WideCopyN(printerName, kNameSlotChars, GetPrinterName(context));
    const bool windows2000 = IsWindows2000OrLater();
    ApplyModelIniSettingsRoot(printer, printerName, context);
    ApplyInstallIniSettingsRoot(printer, printerName);
    if (windows2000) CreateSettingsRootDirectory(printer);
    // Must precede the root removal below, which tests custom function 1 and so has to see the
    // model's default.
    ResetCustomFunctions(printer, context);
    if (windows2000 && kind == kInstallFirstDefault) RemoveDefaultSettingsRootIfMoved(printer, context);
    // Read before the install settings are applied, and passed by address so the fallback can
    // withdraw it.
    bool pendingPack = HasPendingInstallSettings(printerName) != FALSE;
    RunExpandFiles(context);
    SetOsKind(context, windows2000 ? devmode::kOsKind2000OrLater : devmode::kOsKindBefore2000);
    if (kind != kInstallConnection) StoreHelpFileNameValue(context);
    ApplyFirstRunDefaults(printerName, context);
    CopyModelDefaultLists(printer, 0, 0, context);
    if (kind != kInstallConnection) {
        StorePrinterNameValue(printer);
        StoreDriverNameValue(printer);
        EnsureDefaultFontTable(printer, context);
    }
    ClearBidiCache(context);
    // The context is known to be non-null here, so the defaults are applied even if some files
    // could not be copied.
    if (InstallModelFiles(context, 0)) ApplyInstallDefaults(context, kind, reinstall, &pendingPack);
    RepairUserFreeSizesAndStamps(context);
    NotifyFeatureModules(context, kNotifyInstallDone, nullptr);
    // Skipped for a connection, which leaves the printer's device settings, driver file names and
    // device-query values alone.
    if (kind != kInstallConnection) {
        if (QueryModelFeature(context, kFeaturePrintNotification, nullptr) != 0) QueryPrintNotification(context, 0);
        QueryUserCodeProvider(context);
        ClearJobControlItems(context, kClearOnInstallMask);
        SaveDeviceSettingsResetFonts(printer, context);
        StoreDriverFileNames(printer, context);
        ResetBidiFlags(printer);
    }
    InstallPrintLogSettings(kind != kInstallConnection, context);
    // The buffer must hold GetFullDevModeSize() bytes; a null one is allowed and skips the copy.
    // State flags are set up first so that the copied bytes include them.
    if (kind == kInstallFirstDefault && devModeBuffer != nullptr && context->devMode != nullptr) {
        InitDmStateFlags(context);
        std::memcpy(devModeBuffer, context->devMode->bytes, GetFullDevModeSize());
    }
    RepairSettingsSecurity(context);
    // Comes last, because the steps above, the devmode copy included, still read from the context.
    ClosePrinterContextEx(context, 1);
    return TRUE;
}

}  // namespace tavl
