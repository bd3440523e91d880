// Loading and saving whole categories of settings to and from printer data and the settings INI.

#include "common/settings_store/setting_persistence.h"

#include <cstring>

#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/library_variant/library_variant.h"
#include "common/devmode/dm_state_flags.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_store/action_word.h"
#include "common/settings_store/font_list_store.h"
#include "common/bidi/device_config_cache.h"
#include "common/settings_store/setting_filters.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/printer_paths.h"
#include "common/system/settings_mutex.h"
#include "common/system/spooler_queries.h"

namespace tavl {
namespace {

// Loads start at the first private setting; the state bytes are the driver's own and never loaded.
constexpr uint16_t kFirstLoadedSetting = 35;
constexpr uint16_t kFirstStateSetting = 613;
constexpr uint16_t kLastStateSetting = 638;
// Settings of the user-code log of a remote printer, saved only while the server's code is set.
// Who may not load document settings from the INI: an install context, the renderer, device
// capabilities and DrvDocumentProperties without a user interface.
constexpr uint32_t kNoIniLoadAccess = kAccessRendererRequest | kAccessDeviceCapabilities |
                                      kAccessDocumentPropertiesNoUi;

// The mutex held for the length of one walk.
bool MayLoadFromIni(const PrinterContext* context) {
    const ContextWorkArea* work = context->workArea;
    return work && work->contextKind != kContextKindInstall && (work->accessWord & kNoIniLoadAccess) == 0;
}

// A printer-level setting kept in printer data under a name of its own: every context opened later
// reads it from there, so no pass may move it to another store.
bool HasOwnPrinterDataStore(const SettingItem* item) {
    return GetTypeWordSection(item->typeWord) == kSectionPrinterItems &&
           item->storageKind == kStoragePrinterData && item->valueName != nullptr && item->valueName[0] != 0;
}

// In the field-name mode a feature module may keep a setting out; otherwise the setting is stored
// in the INI under its field name from now on, unless it has its own printer-data store (the change
// lasts for the context's life, and a later device save must still reach the store the next
// context reads). False when the module kept it out.
bool EnterFieldNameMode(PrinterContext* context, SettingItem* item, uint32_t code, uint32_t mode) {
    ItemNotification notification{mode, item, 0};
    NotifyFeatureModules(context, code, &notification);
    if (notification.answer == 1) return false;
    if (HasOwnPrinterDataStore(item)) return true;
    item->valueName = item->fieldName;
    item->storageKind = kStorageSettingsIni;
    return true;
}

bool IsLoadedSetting(uint16_t id) {
    return id >= kFirstLoadedSetting && (id < kFirstStateSetting || id > kLastStateSetting);
}

// Compares a setting with the device-mode snapshot: bit settings by value, others by their bytes.
bool EqualsSnapshot(const PrinterContext* context, const SettingItem* item) {
    if (IsBitValueType(GetTypeWordValueType(item->typeWord))) {
        return ReadItemValue(context, item) == ReadSnapshotItemValue(context, item);
    }
    const BYTE* current = GetItemAddress(context, item);
    const BYTE* saved = GetSnapshotItemAddress(context, item);
    return current && saved && std::memcmp(current, saved, GetTypeWordSize(item->typeWord)) == 0;
}

void LoadOne(HANDLE printer, PrinterContext* context, SettingItem* item, const WCHAR* iniPath) {
    if (GetTypeWordSection(item->typeWord) == kSectionPrinterItems &&
        item->storageKind == kStoragePrinterData) {
        ReadSettingFromPrinterData(printer, context, item);
    } else if (item->storageKind == kStorageSettingsIni && MayLoadFromIni(context)) {
        ReadSettingFromIni(context, item, iniPath, nullptr, nullptr);
    }
}

bool PassesSaveFilters(PrinterContext* context, const SettingItem* item, int category, bool force) {
    const uint16_t id = item->settingId;
    if (category != kAllCategories && GetTypeWordSection(item->typeWord) != category) return false;
    if (IsFontListSetting(id)) return false;
    if ((id == kSettingLogCodeUse || id == kSettingLogCode) && IsRemotePrinter(context) &&
        GetItemValue(context, kSettingServerLogCode) == 0) {
        return false;
    }
    const bool compared = !force && category == kSectionPrinterItems && context->workArea &&
                          context->workArea->contextKind == kContextKindFull &&
                          context->workArea->devModeSnapshot;
    if (compared && EqualsSnapshot(context, item)) return false;
    return true;
}

}  // namespace

BOOL LoadAllSettings(HANDLE printer, PrinterContext* context, int category, uint32_t mode) {
    if (context == nullptr || context->settingItems == nullptr) return TRUE;
    SettingsLock lock(context);
    const WCHAR* iniPath = GetSettingsIniPath(context);
    SettingItem* actionRow = nullptr;
    SettingItemTable& table = *context->settingItems;
    for (int16_t index = kFirstLoadedSetting - 1; index < table.count; ++index) {
        SettingItem* item = &table.rows[index];
        if (!IsLoadedSetting(item->settingId)) continue;
        if (mode == kFieldNameMode && !EnterFieldNameMode(context, item, kNotifyLoadItem, mode)) continue;
        if (category != kAllCategories && GetTypeWordSection(item->typeWord) != category) continue;
        if (item->valueName == nullptr || IsFontListSetting(item->settingId)) continue;
        if (GetTypeWordSection(item->typeWord) != kSectionPrinterItems &&
            (item->storageKind != kStorageSettingsIni || !MayLoadFromIni(context))) {
            continue;
        }
        if (IsActionSetting(item->settingId)) {
            if (item->settingId == kSettingFirstAction) actionRow = item;
            continue;
        }
        LoadOne(printer, context, item, iniPath);
    }
    if (actionRow) LoadActionWord(printer, context, actionRow, iniPath);
    CategoryNotification done{category, mode};
    NotifyFeatureModules(context, kNotifyLoaded, &done);
    return TRUE;
}

BOOL SaveAllSettings(HANDLE printer, PrinterContext* context, int category, uint32_t flags) {
    if (context == nullptr || context->settingItems == nullptr) return TRUE;
    const bool force = (flags & kSaveForce) != 0;
    const uint32_t mode = flags & ~kSaveForce;
    BOOL allWritten = TRUE;
    {
        SettingsLock lock(context);
        const WCHAR* iniPath = GetSettingsIniPath(context);
        SettingItem* actionRow = nullptr;
        SettingItemTable& table = *context->settingItems;
        for (int16_t index = 0; index < table.count; ++index) {
            SettingItem* item = &table.rows[index];
            if ((mode & kSaveCustomFunctionsOnly) && !IsCustomFunctionSetting(item->settingId)) continue;
            if ((mode & kSavePrinterLevelOnly) && !IsPrinterLevelItem(item)) continue;
            if ((mode & kFieldNameMode) && !EnterFieldNameMode(context, item, kNotifySaveItem, mode)) continue;
            if (!PassesSaveFilters(context, item, category, force)) continue;
            if (IsActionSetting(item->settingId)) {
                if (item->settingId == kSettingFirstAction) actionRow = item;
                continue;
            }
            if (!WriteSetting(printer, context, item, iniPath)) allWritten = FALSE;
        }
        if (actionRow) SaveActionWord(printer, context, actionRow, iniPath);
        CategoryNotification done{category, mode};
        NotifyFeatureModules(context, kNotifySaved, &done);
    }
    // A plain save of the extended settings is followed by their field-name pass.
    if (category == kSectionExtendedItems && mode == 0 &&
        !SaveAllSettings(printer, context, category, (flags & kSaveForce) | kFieldNameMode)) {
        allWritten = FALSE;
    }
    return allWritten;
}

BOOL LoadSettingGroups(HANDLE printer, int group, PrinterContext* context) {
    switch (group) {
    case -1:
        LoadAllSettings(printer, context, kAllCategories, 0);
        LoadFontLists(printer, context);
        break;
    case 1:
        LoadAllSettings(printer, context, kSectionExtendedItems, 0);
        LoadAllSettings(printer, context, kSectionDevMode, 0);
        break;
    case 2:
        LoadAllSettings(printer, context, kSectionPrinterItems, 0);
        LoadFontLists(printer, context);
        break;
    default: break;
    }
    return TRUE;
}

BOOL SaveDocumentSettings(HANDLE printer, PrinterContext* context) {
    const BOOL extended = SaveAllSettings(printer, context, kSectionExtendedItems, 0);
    const BOOL devMode = SaveAllSettings(printer, context, kSectionDevMode, 0);
    return extended && devMode ? TRUE : FALSE;
}

BOOL SaveDeviceSettings(HANDLE printer, PrinterContext* context) {
    const BOOL saved = SaveAllSettings(printer, context, kSectionPrinterItems, 0);
    return SaveFontLists(printer, context) && saved;
}

BOOL SaveDeviceSettingsResetFonts(HANDLE printer, PrinterContext* context) {
    const BOOL saved = SaveAllSettings(printer, context, kSectionPrinterItems, 0);
    return ResetFontLists(printer, context) && saved;
}

BOOL LoadAllSettingsWithBidi(PrinterContext* context) {
    if (context == nullptr) return TRUE;
    LoadSettingGroups(context->printer, -1, context);
    if (GetRemotePrinterFlag(context) == 1 || !IsBidiCacheValid(context)) return TRUE;
    LoadBidiCache(context);
    // The renderer reads the stores and never writes them: the cache stays for the next full open
    // of a library that saves.
    if (GetLibraryVariant().readOnlySettingsLoad) return TRUE;
    if (IsPrinterDataWritable(context)) {
        SaveAllSettings(context->printer, context, kSectionPrinterItems, kSaveForce | kSavePrinterLevelOnly);
        ClearBidiCache(context);
    }
    return TRUE;
}

}  // namespace tavl
