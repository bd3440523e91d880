// Default settings bundles: names, qualifying files, and loading a bundle into a context.
#include "common/install/bundle_files.h"

#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/dm_state_flags.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/install/install_ini_keys.h"
#include "common/install/install_needs.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/stamp_entries.h"
#include "common/paper/user_list_sections.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/printer_level_transfer.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

// Stamp entries a bundle may add: the current stamp's entry lies beyond them.
constexpr int kStampEntryLimit = kCurrentStampIndex;

// "DefaultTst" of a section, only from a drive-qualified INI path.
BOOL ReadBundleName(const WCHAR* iniPath, const WCHAR* section, WCHAR* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return FALSE;
    buffer[0] = 0;
    if (iniPath == nullptr || !IsFullPath(iniPath) || section == nullptr) return FALSE;
    return ReadIniString(section, install_key::kDefaultTst, u"", buffer, static_cast<DWORD>(capacity), iniPath) != 0;
}

void ClearCustomSizeSettings(PrinterContext* context) {
    SetItemText(context, FindSettingItem(context, kSettingFreeSizeName), u"");
    for (uint16_t id = kSettingFreeSizeName + 1; id < kSettingFreeSizeName + kFreeSizeSettingCount; ++id) {
        SetItemValue(context, id, 0);
    }
}

}  // namespace

BOOL GetInstallDefaultBundleName(WCHAR* buffer, PrinterContext* context) {
    return ReadBundleName(GetMachineInstallIniPath(context), GetPrinterName(context), buffer, kPathChars);
}

BOOL GetModelDefaultBundleName(PrinterContext* context, WCHAR* buffer, size_t capacity) {
    return ReadBundleName(GetModelIniPath(context), GetFileLanguageSection(context), buffer, capacity);
}

BOOL GetUserDefaultBundleName(WCHAR* buffer, PrinterContext* context) {
    return ReadBundleName(GetSettingsIniPath(context), GetPrinterSection(context), buffer, kPathChars);
}

bool IsUsableSettingsFile(const WCHAR* path) { return path != nullptr && HasShortExtension(path) && FileExists(path); }

bool IsBundleFile(const WCHAR* path) {
    if (!IsUsableSettingsFile(path)) return false;
    int length = 0;
    const WCHAR* extension = FindFileExtension(path, &length);
    return length == 3 && WideCompareNoCaseN(extension, u"tsb", 3) == 0;
}

BOOL ApplyBundlePresetsAndQualities(const WCHAR* bundlePath, const WCHAR* section, uint32_t flags,
                                    PrinterContext* context) {
    ReadPrinterSectionItems(bundlePath, kPartBundle, context);
    const uint32_t listFlags = flags | kInstallAdd;
    const BOOL presets = InstallPresetFiles(bundlePath, section, listFlags, context, 0, nullptr);
    const BOOL qualities = InstallQualityFiles(bundlePath, section, listFlags, context);
    return presets && qualities ? TRUE : FALSE;
}

BOOL LoadBundleIntoContext(const WCHAR* bundlePath, const WCHAR*, PrinterContext* context) {
    LoadSettingsFile(context->printer, bundlePath, kPartBundle, context);
    ReadPrinterSectionItems(bundlePath, kPartBundle, context);
    SetUiModeChangeFlag(context, GetItemValue(context, kSettingUiModeChange) != 0 ? 1 : 0);
    return TRUE;
}

BOOL LoadBundleFreeSizes(const WCHAR* bundlePath, const WCHAR*, PrinterContext* context) {
    int count = ReadEntryCount(context, bundlePath, kFreeSizeCountKey);
    if (count > GetFreeSizeCount()) count = GetFreeSizeCount();
    for (int i = 0; i < count; ++i) {
        WCHAR section[kSectionChars];
        MakeFreeSizeSection(context, i, section);
        ClearCustomSizeSettings(context);
        if (LoadEntrySection(context, bundlePath, section, kFreeSizePart)) SaveFreeSize(context, i);
    }
    return TRUE;
}

BOOL LoadBundleStamps(const WCHAR* bundlePath, const WCHAR* section, PrinterContext* context) {
    int count = ReadStampCount(context, bundlePath, section);
    if (count > kStampEntryLimit) count = kStampEntryLimit;
    if (count <= 0) return TRUE;
    if (GetStampCount(context) < count) SetStampCount(context, count);
    const LONG_PTR currentStamp = GetItemValue(context, kSettingWatermarkId);
    for (int i = 0; i < count; ++i) {
        LoadStampFromFile(context, bundlePath, i);
        SaveStamp(context, i);
    }
    SetItemValue(context, kSettingWatermarkId, currentStamp);
    return TRUE;
}

}  // namespace tavl
