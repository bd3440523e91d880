// Copying the model INI's default custom sizes and stamps into the machine copy of the settings
// INI, and the default bundle's custom-size overrides.
#include "common/model_lists/model_default_lists.h"

#include <algorithm>
#include <span>

#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/files/file_ops.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"
#include "common/model_lists/default_list_keys.h"
#include "common/model_tables/model_record.h"
#include "common/paper/user_list_sections.h"
#include "common/preset_install/path_macros.h"
#include "common/scenario/printer_information_key.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/settings_file_header.h"
#include "common/install/bundle_files.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

constexpr uint32_t kNoticeModelLists = 15;
constexpr int kAbsentVersion = 0xFFFF;
// The version last: it says the lists are copied (IsSettingsIniOutdated), so a copy stopped before
// it is made again whole, and one stopped after it has nothing left to do.
constexpr const WCHAR* kLanguageKeys[] = {
    u"bIsBIDISupportForTAVLModel",
    u"bIsBIDISupportForTAVLFont",
    u"bIsBIDISupportForTAVL",
    u"TstVersion",
};

using SectionMaker = WCHAR* (*)(PrinterContext*, int, WCHAR (&)[kSectionChars]);

void CopyKey(const WCHAR* section, const WCHAR* key, const WCHAR* from, const WCHAR* to) {
    WCHAR value[kIniValueChars] = {};
    ReadIniString(section, key, u"", value, kIniValueChars, from);
    WriteIniString(section, key, value, to);
}

// The count key and every entry below it, with the entry's own "TstVersion" when it has one.
void CopyEntries(PrinterContext* context, const WCHAR* target, const WCHAR* modelIni, const WCHAR* countKey,
                 SectionMaker makeSection, std::span<const uint16_t> keys) {
    const WCHAR* language = GetLanguageSection(context);
    const int count = std::clamp(ReadIniInt(language, countKey, 0, modelIni), 0, kMostListEntries);
    WCHAR text[16];
    FormatWide(text, 16, u"%d", count);
    WriteIniString(language, countKey, text, target);
    for (int i = 0; i < count; ++i) {
        WCHAR section[kSectionChars];
        makeSection(context, i, section);
        WCHAR version[kIniValueChars] = {};
        ReadIniString(section, u"TstVersion", u"", version, kIniValueChars, modelIni);
        if (version[0]) WriteIniString(section, u"TstVersion", version, target);
        for (uint16_t id : keys) {
            if (const WCHAR* key = GetSettingFieldName(context, id)) CopyKey(section, key, modelIni, target);
        }
    }
}

void Notify(PrinterContext* context, const WCHAR* modelIni, const WCHAR* target, uint32_t upToDate) {
    ModelListsNotice notice{modelIni, target, upToDate};
    NotifyFeatureModules(context, kNoticeModelLists, &notice);
}

}  // namespace

BOOL CopyModelDefaultLists(HANDLE printer, int ignored, BOOL versionOnly, PrinterContext* context) {
    return CopyModelDefaultListsToIni(printer, ignored, versionOnly, context);
}

BOOL CopyModelDefaultListsToIni(HANDLE, int, BOOL versionOnly, PrinterContext* context) {
    if (!context || !context->modelRecord) return FALSE;
    WCHAR modelIni[kPathChars] = {};
    WideCopyN(modelIni, kPathChars, GetModelIniPath(context));
    WCHAR target[kPathChars] = {};
    MakeMachineSettingsPath(target, kPathChars, context->modelRecord->settingsIniName, context);
    if (!modelIni[0] || !target[0]) return TRUE;
    if (versionOnly) {
        CopyModelListVersion(target, modelIni, context);
    } else {
        CopyModelFreeSizesAndStamps(target, modelIni, context);
    }
    CopyPrinterInformationKey(target, modelIni);
    ApplyModelBundleFreeSizes(context, target, modelIni);
    return TRUE;
}

BOOL CopyModelListVersion(const WCHAR* target, const WCHAR* modelIni, PrinterContext* context) {
    CopyKey(GetLanguageSection(context), u"TstVersion", modelIni, target);
    return TRUE;
}

BOOL CopyModelFreeSizesAndStamps(const WCHAR* target, const WCHAR* modelIni, PrinterContext* context) {
    BOOL absent = FALSE;
    if (FileExists(target) && !IsSettingsIniOutdated(target, &absent, context)) {
        Notify(context, modelIni, target, 1);
        return TRUE;
    }
    const WCHAR* printer = GetPrinterName(context);
    const WCHAR* language = GetLanguageSection(context);
    if (!printer || !printer[0] || !language || !language[0]) return FALSE;
    CopyEntries(context, target, modelIni, kFreeSizeCountKey, MakeFreeSizeSection, FreeSizeEntryKeys());
    CopyEntries(context, target, modelIni, kStampCountKey, MakeStampSection, StampEntryKeys());
    Notify(context, modelIni, target, 0);
    for (const WCHAR* key : kLanguageKeys) CopyKey(language, key, modelIni, target);
    return TRUE;
}

BOOL ApplyModelBundleFreeSizes(PrinterContext* context, const WCHAR* target, const WCHAR* modelIni) {
    WCHAR bundle[kPathChars] = {};
    if (!GetModelDefaultBundleName(context, bundle, kPathChars) || !bundle[0]) return FALSE;
    ResolveDriverDirPath(bundle, 0, context);
    return ApplyBundleFreeSizes(context, target, modelIni, bundle);
}

BOOL ApplyBundleFreeSizes(PrinterContext* context, const WCHAR* target, const WCHAR* modelIni, const WCHAR* bundle) {
    if (!bundle || !FileExists(bundle)) return FALSE;
    const int count = ReadIniInt(GetLanguageSection(context), kFreeSizeCountKey, 0, modelIni);
    for (int i = 0; i < std::clamp(count, 0, kMostListEntries); ++i) {
        WCHAR section[kSectionChars];
        MakeFreeSizeSection(context, i, section);
        for (uint16_t id : FreeSizeEntryKeys()) {
            const WCHAR* key = GetSettingFieldName(context, id);
            if (!key) continue;
            WCHAR value[kIniValueChars] = {};
            ReadIniString(section, key, u"", value, kIniValueChars, bundle);
            if (value[0]) WriteIniString(section, key, value, target);
        }
    }
    WriteIniStringKeepTime(u"BatchInstallDone", u"BatchInstallDone", u"1", modelIni);
    return TRUE;
}

BOOL IsSettingsIniOutdated(const WCHAR* iniPath, BOOL* absent, PrinterContext* context) {
    const int version = ReadIniInt(GetLanguageSection(context), u"TstVersion", kAbsentVersion, iniPath);
    if (version == kAbsentVersion) {
        if (absent) *absent = TRUE;
        return TRUE;
    }
    return IsSameMajorVersion(static_cast<uint32_t>(version), context->modelRecord->settingsFileVersion) ? FALSE : TRUE;
}

}  // namespace tavl
