// Applying the install INI and the default settings bundles while a printer is installed.
#include "common/install/install_defaults.h"

#include <cstring>

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/install/bundle_files.h"
#include "common/install/folder_overrides.h"
#include "common/install/install_identity.h"
#include "common/install/install_ini_keys.h"
#include "common/install/install_markers.h"
#include "common/install/install_needs.h"
#include "common/install/install_section_state.h"
#include "common/install/install_text_checks.h"
#include "common/job_control/job_control.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/user_list_files.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

// Applies install-time defaults to a printer context through three entry points that share marks
// in the work area. ApplyInstallIniSettings reads the install section's keys and leaves
// installUserCodeSet and installOverrideFlags behind. ApplyDefaultBundle then loads a bundle over
// the context and uses those marks to decide which values must survive it. ApplyModelDefaultBundle
// comes last, because it deletes the "BatchInstallDone" key that ApplyDefaultBundle still reads.
constexpr WCHAR kBundleUserCodeKey[] = u"tdmUserCode";
// Copy flags of the install section's bundle files: copy into place, mark the bundle done.
constexpr uint32_t kInstallSectionBundleFlags = kInstallCopy | kInstallFromIni;
// Terminator included. The longest text the identity step accepts is 32 characters
// (kAuthenticationTextChars), so values from the install INI fit uncut.
constexpr size_t kIdentityChars = 40;

// Identity values set in the context before a bundle is loaded over it.
struct RememberedIdentity {
    WCHAR userId[kIdentityChars];
    WCHAR ownerName[kIdentityChars];
    WCHAR networkKey[kIdentityChars];
    WCHAR authUserName[kIdentityChars];
    // Read only with the extended job items; otherwise it stays zero and RestoreModes never writes
    // it.
    LONG_PTR authMode;
    LONG_PTR secureMode;
};

void ReadText(PrinterContext* context, uint16_t id, WCHAR* buffer) {
    // Ends the buffer first, so it reads as empty should GetItemText store nothing.
    // RestoreIdentityTexts takes an empty user id or owner as nothing to put back.
    buffer[0] = 0;
    GetItemText(context, FindSettingItem(context, id), buffer, kIdentityChars);
}

void WriteText(PrinterContext* context, uint16_t id, const WCHAR* text) {
    SetItemText(context, FindSettingItem(context, id), text);
}

// The same feature test guards the authentication keys in ApplyInstallIdentity, so a model without
// it gets no override flags from there either.
bool HasExtendedJobItems(PrinterContext* context) {
    return QueryModelFeature(context, kFeatureExtendedJobControl, nullptr) != 0;
}

void Remember(PrinterContext* context, bool extended, RememberedIdentity& saved) {
    ReadText(context, kSettingUserId, saved.userId);
    ReadText(context, kSettingOwnerName, saved.ownerName);
    if (!extended) return;
    saved.authMode = GetItemOptionValue(context, kSettingAuthenticationMode);
    saved.secureMode = GetItemOptionValue(context, kSettingAuthenticationSecureMode);
    ReadText(context, kSettingNetworkKey, saved.networkKey);
    ReadText(context, kSettingAuthenticationUserName, saved.authUserName);
}

// A user and owner id set before the bundle survive it; the authentication values the install
// INI gave survive it too.
void RestoreIdentityTexts(PrinterContext* context, bool extended, const RememberedIdentity& saved) {
    // These two go by their text, wherever it came from, while the network key and user name below
    // go by flag. The flag lets an emptied value win too: an empty network key raises 0x0F, which
    // includes kInstallOverrideNetworkKey (0x04), so the empty text replaces the bundle's key.
    if (saved.userId[0] != 0) WriteText(context, kSettingUserId, saved.userId);
    if (saved.ownerName[0] != 0) WriteText(context, kSettingOwnerName, saved.ownerName);
    if (!extended) return;
    const uint8_t flags = context->workArea->installOverrideFlags;
    if (flags & kInstallOverrideNetworkKey) WriteText(context, kSettingNetworkKey, saved.networkKey);
    if (flags & kInstallOverrideUserName) WriteText(context, kSettingAuthenticationUserName, saved.authUserName);
}

// Each mode returns only if its own flag is up. A network key raises at least 0x07, so both modes
// return; a user name alone raises 0x11, so only the authentication mode does and the secure mode
// stays as it now stands in the context.
void RestoreModes(PrinterContext* context, bool extended, const RememberedIdentity& saved) {
    if (!extended) return;
    const uint8_t flags = context->workArea->installOverrideFlags;
    if (flags & kInstallOverrideMode) SetItemOptionValue(context, kSettingAuthenticationMode, saved.authMode);
    if (flags & kInstallOverrideSecureMode) SetItemOptionValue(context, kSettingAuthenticationSecureMode, saved.secureMode);
}

// The bundle's settings over the context; on a failed preset or quality install the whole work
// buffer is put back as it was. The result of the presets and qualities.
bool LoadBundleKeepingIdentity(const WCHAR* bundle, const WCHAR* language, uint32_t presetFlags,
                               PrinterContext* context, BYTE* savedDevMode) {
    const bool extended = HasExtendedJobItems(context);
    // The copy must precede the bundle load, so that a roll-back undoes the loaded settings as
    // well as the presets. The caller's block has this same size.
    std::memcpy(savedDevMode, context->devMode->bytes, GetDevModeBufferSize());
    RememberedIdentity saved{};
    Remember(context, extended, saved);
    LoadBundleIntoContext(bundle, language, context);
    RestoreIdentityTexts(context, extended, saved);
    bool applied = true;
    if (!ApplyBundlePresetsAndQualities(bundle, language, presetFlags | kInstallFromIni, context)) {
        // The copy predates RestoreIdentityTexts as well, so the remembered texts need no second
        // restore here.
        std::memcpy(context->devMode->bytes, savedDevMode, GetDevModeBufferSize());
        applied = false;
    }
    // Runs after the presets and after a roll-back, so the install INI's modes hold whatever those
    // steps stored.
    RestoreModes(context, extended, saved);
    SyncPrinterIniKeys(context, 1, bundle);
    return applied;
}

// The job values of the bundle sent to the job-control library and printer data, the user code
// only when the install INI gave none and the bundle holds a valid one.
void SendBundleJobValues(const WCHAR* bundle, const WCHAR* language, bool sectionNamesBundle,
                         PrinterContext* context) {
    const WCHAR* iniPath = GetMachineInstallIniPath(context);
    uint32_t mask = kJobUserValues;
    // installUserCodeSet is also 1 after an empty "SetUserCode", so an explicit "off" keeps the
    // bundle's code out just as a given code does. A bundle named by the settings INI never gets
    // this far.
    if (context->workArea->installUserCodeSet == 0 && sectionNamesBundle) {
        // At most eight characters are read; a longer code counts by its first eight.
        WCHAR code[kUserCodeDigits + 1];
        ReadIniString(language, kBundleUserCodeKey, u"", code, kUserCodeDigits + 1, bundle);
        // The text read here only decides the flag and the mask. The calls below get no code
        // passed to them, just the context and the mask.
        if (IsDigitsText(code, kUserCodeDigits)) {
            SetSetupUserCodeFlag(context, 0);
            mask |= kJobUserCode;
        }
    }
    WriteJobControlItems(context, mask);
    SaveJobControlItemsToPrinterData(context, mask);
    // The marker goes into this same file, and a read-only file would refuse the write.
    ClearReadOnly(iniPath);
    MarkDrvInstSet(iniPath, GetPrinterName(context), 1);
    // Mirrors the same two settings that StoreUserCode mirrors for a code from the install INI.
    if (mask & kJobUserCode) {
        WriteSettingToPrinterData(context->printer, context, FindSettingItem(context, kSettingLogCodeUse));
        WriteSettingToPrinterData(context->printer, context, FindSettingItem(context, kSettingLogCode));
    }
}

// The markers of a bundle that was named, applied or not: it is not tried again.
void MarkBundleConsumed(const WCHAR* bundle, PrinterContext* context) {
    const WCHAR* iniPath = GetMachineInstallIniPath(context);
    const WCHAR* printerName = GetPrinterName(context);
    ClearReadOnly(iniPath);
    MarkBatchInstallDone(iniPath, printerName, 1);
    WriteBatchInstallDone(GetSettingsIniPath(context), GetPrinterSection(context), 1, true, context);
    // Records the resolved path, not the name as the section gave it. ApplyModelDefaultBundle
    // later removes this key again.
    WriteIniString(printerName, install_key::kDefaultTstName, bundle, iniPath);
    DeleteInstallKey(iniPath, printerName, install_key::kDefaultTst);
}

}  // namespace

BOOL ApplyInstallIniSettings(PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr) return FALSE;
    const WCHAR* iniPath = GetMachineInstallIniPath(context);
    const WCHAR* printerName = GetPrinterName(context);
    // Without an install INI nothing below runs, not even the spool folder of the model INI.
    if (iniPath == nullptr || iniPath[0] == 0 || !FileExists(iniPath)) return FALSE;

    BOOL result = TRUE;
    // A settled section skips only the bundle files; the user code, identity and spool folder keys
    // are still read below.
    if (!IsInstallSectionSettledFor(iniPath, printerName, context)) {
        WCHAR bundle[kPathChars] = {};
        if (GetInstallDefaultBundleName(bundle, context)) {
            ResolveDriverDirPath(bundle, 0, context);
            if (bundle[0] != 0) {
                const WCHAR* language = GetFileLanguageSection(context);
                InstallPresetFiles(bundle, language, kInstallSectionBundleFlags, context, 0, nullptr);
                InstallQualityFiles(bundle, language, kInstallSectionBundleFlags, context);
            }
        } else {
            ClearReadOnly(iniPath);
            MarkBatchInstallDone(iniPath, printerName, 1);
            WriteBatchInstallDone(GetSettingsIniPath(context), GetPrinterSection(context), 1, true, context);
            // Only the return value changes; the section's other keys are still applied.
            result = FALSE;
        }
    }
    BOOL userCodeTouched = FALSE;
    ApplyInstallUserCode(iniPath, printerName, &userCodeTouched, context);
    // Resets installOverrideFlags before raising them anew, so it has to run before
    // ApplyDefaultBundle relies on them.
    ApplyInstallIdentity(iniPath, printerName, context);
    // The key's presence counts, not its validity. A "SetUserCode" refused for its text stores no
    // code and clears the setup flag, yet userCodeTouched is TRUE and this becomes 1.
    context->workArea->installUserCodeGiven = (GetSetupUserCodeFlag(context) != 0 || userCodeTouched) ? 1 : 0;
    WCHAR modelIni[kPathChars] = {};
    WideCopyN(modelIni, kPathChars, GetModelIniPath(context));
    if (modelIni[0] != 0) ApplySpoolDirectory(modelIni, printerName, context);
    // Runs after the model INI, so where both store a folder in the same place, the install INI's
    // wins.
    ApplySpoolDirectory(iniPath, printerName, context);
    return result;
}

BOOL ApplyDefaultBundle(uint32_t presetFlags, PrinterContext* context, int reinstall) {
    if (context == nullptr || context->workArea == nullptr || context->devMode == nullptr) return FALSE;
    const WCHAR* iniPath = GetMachineInstallIniPath(context);
    const WCHAR* printerName = GetPrinterName(context);
    const bool settled = IsInstallSectionSettledFor(iniPath, printerName, context) != FALSE;
    const bool perUser = IsPerUserSettingsMode(context->printer);
    // Lets a settled section through only when all three hold: reinstall is 1, settings are per
    // user and "BatchInstallDone" is nonzero. An unsettled section goes on regardless.
    const bool reinstallAfterBatch =
        reinstall == 1 && perUser && ReadIniInt(printerName, install_key::kBatchInstallDone, 0, iniPath) != 0;
    if (settled && !reinstallAfterBatch) return FALSE;

    MemoryBlock<WCHAR[]> bundle = AllocArrayBlock<WCHAR>(kPathChars);
    MemoryBlock<BYTE[]> savedDevMode = AllocArrayBlock<BYTE>(GetDevModeBufferSize());
    if (!bundle || !savedDevMode) return FALSE;
    // Past the check above, settled implies perUser, so this is true exactly for the reinstall
    // after a batch install.
    const bool fromUserIni = settled && perUser;
    const BOOL named = fromUserIni ? GetUserDefaultBundleName(bundle.get(), context)
                                   : GetInstallDefaultBundleName(bundle.get(), context);
    // Leaves before MarkBundleConsumed, so without a name no marker or key changes.
    if (!named) return FALSE;

    ResolveDriverDirPath(bundle.get(), 0, context);
    const WCHAR* language = GetFileLanguageSection(context);
    bool result = false;
    // An unusable file or a missing language section leaves result false but still reaches
    // MarkBundleConsumed.
    if (IsUsableSettingsFile(bundle.get()) && language != nullptr && language[0] != 0) {
        result = LoadBundleKeepingIdentity(bundle.get(), language, presetFlags, context, savedDevMode.get());
    }
    if (result) {
        LoadBundleFreeSizes(bundle.get(), language, context);
        LoadBundleStamps(bundle.get(), language, context);
        // Comes after the load because the job values are taken from the context. The third
        // argument allows the bundle's user code only when the install section named the bundle.
        SendBundleJobValues(bundle.get(), language, !fromUserIni, context);
    }
    MarkBundleConsumed(bundle.get(), context);
    return result ? TRUE : FALSE;
}

BOOL ApplyModelDefaultBundle(uint32_t presetFlags, int eventKind, PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr) return FALSE;
    MemoryBlock<WCHAR[]> bundle = AllocArrayBlock<WCHAR>(kPathChars);
    if (!bundle) return FALSE;
    const WCHAR* language = GetFileLanguageSection(context);
    if (GetModelDefaultBundleName(context, bundle.get(), kPathChars)) {
        ResolveDriverDirPath(bundle.get(), 0, context);
        if (language != nullptr && language[0] != 0 && IsBundleFile(bundle.get())) {
            // Only presets and qualities are applied here. LoadBundleIntoContext is not called, so
            // there are no identity values to remember and restore.
            const bool applied = ApplyBundlePresetsAndQualities(bundle.get(), language, presetFlags, context) != FALSE;
            // A failure is recorded as 0 instead of leaving the old marker. Every event kind but 2
            // passes true, kInstallEventRename (-1) included.
            WriteBatchInstallDone(GetSettingsIniPath(context), GetPrinterSection(context), applied ? 1 : 0,
                                  eventKind != 2, context);
            SetBatchInstallFlag(context, applied ? 1 : 0);
            SyncPrinterIniKeys(context, 1, bundle.get());
        }
    }
    const WCHAR* iniPath = GetMachineInstallIniPath(context);
    const WCHAR* printerName = GetPrinterName(context);
    // Both keys go even when the model names no bundle or its bundle failed.
    DeleteInstallKey(iniPath, printerName, install_key::kDefaultTstName);
    DeleteInstallKey(iniPath, printerName, install_key::kBatchInstallDone);
    return TRUE;
}

}  // namespace tavl
