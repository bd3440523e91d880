// The common-module INI and the first-use defaults.
#include "common/module_ini/common_module_ini.h"

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/dm_state_flags.h"
#include "common/files/file_ops.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"
#include "common/model_tables/model_record.h"
#include "common/install/common_user_code.h"
#include "common/module_ini/regional_defaults.h"
#include "common/resources/languages.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

constexpr WCHAR kCommonModuleIni[] = u"TV22J170.ini";
constexpr WCHAR kInstDoneKey[] = u"TavlInstDone";
constexpr WCHAR kDispLangKey[] = u"DispLang";
constexpr WCHAR kDefPaperKey[] = u"DefPaper";
constexpr WCHAR kDefUnitKey[] = u"DefUnit";
constexpr INT kAbsent = 0x7FFF;
constexpr uint16_t kNoUserLanguage = 0xFFFF;

bool CommonIniPath(WCHAR* path, PrinterContext* context) {
    MakeMachineSettingsPath(path, kPathChars, kCommonModuleIni, context);
    return path[0] != 0;
}

const WCHAR* Section(const WCHAR* sectionSource, PrinterContext* context) {
    return sectionSource ? sectionSource : GetCommonIniSection(context);
}

void WriteNumber(const WCHAR* section, const WCHAR* key, uint32_t value, const WCHAR* ini) {
    if (!ini[0]) return;
    WCHAR text[16];
    FormatWide(text, 16, u"%u", value);
    WriteIniString(section, key, text, ini);
}

}  // namespace

BOOL LoadCommonModuleValues(const WCHAR* sectionSource, PrinterContext* context) {
    if (!HasWorkArea(context)) return FALSE;
    WCHAR ini[kPathChars] = {};
    if (!CommonIniPath(ini, context) || !FileExists(ini)) return FALSE;
    const WCHAR* section = Section(sectionSource, context);
    if (ReadIniInt(section, kInstDoneKey, kAbsent, ini) != 0) return FALSE;
    const INT language = ReadIniInt(section, kDispLangKey, kAbsent, ini);
    if (language == kAbsent) return FALSE;

    CommonModuleValues& values = context->workArea->commonModule;
    values.userCodeInUse = static_cast<uint8_t>(ReadIniInt(section, u"UserCode", 0, ini));
    values.userCodeFixed = static_cast<uint8_t>(ReadIniInt(section, u"UserCodeFIX", 0, ini));
    ReadIniString(section, u"UserCodeString", u"", values.userCode, sizeof values.userCode / sizeof(WCHAR), ini);
    values.displayLanguage = static_cast<uint16_t>(language);
    values.defaultPaper = static_cast<uint16_t>(ReadIniInt(section, kDefPaperKey, 0, ini));
    values.defaultUnit = static_cast<uint16_t>(ReadIniInt(section, kDefUnitKey, 0, ini));
    WriteIniString(section, kInstDoneKey, u"1", ini);
    return TRUE;
}

BOOL SaveCommonModuleValues(const WCHAR* sectionSource, PrinterContext* context) {
    if (!HasWorkArea(context)) return FALSE;
    WCHAR ini[kPathChars] = {};
    if (!CommonIniPath(ini, context)) return TRUE;
    const WCHAR* section = Section(sectionSource, context);
    const LONG_PTR locale = GetItemValue(context, kSettingLocaleId);
    const bool letterLocale = locale == 1 || locale == 2 || locale == 5;
    WriteNumber(section, kDispLangKey, static_cast<uint32_t>(GetItemValue(context, kSettingLanguageId)), ini);
    WriteNumber(section, kDefPaperKey, letterLocale ? kPaperLetter : kPaperA4, ini);
    WriteNumber(section, kDefUnitKey, static_cast<uint32_t>(GetItemValue(context, kSettingDisplayUnit)), ini);
    WriteCommonUserCode(section, 0, context);
    WriteIniString(section, kInstDoneKey, u"0", ini);
    LoadCommonModuleValues(section, context);
    return TRUE;
}

BOOL ComputeLocaleDefaults(PrinterContext* context) {
    if (!HasWorkArea(context)) return FALSE;
    CommonModuleValues& values = context->workArea->commonModule;
    const uint16_t userLanguage = GetUserLanguageIndex();
    values.displayLanguage = userLanguage != kNoUserLanguage ? userLanguage : GetDriverHelpLanguage(context);
    const RegionalDefaults regional = GetRegionalDefaults();
    values.defaultPaper = regional.paper;
    values.defaultUnit = regional.unit;
    values.localeDigit = regional.localeDigit;
    return TRUE;
}

void ApplyFirstRunDefaults(const WCHAR* sectionSource, PrinterContext* context) {
    if (!HasWorkArea(context)) return;
    CommonModuleValues& values = context->workArea->commonModule;
    WCHAR ini[kPathChars] = {};
    CommonIniPath(ini, context);
    const WCHAR* section = Section(sectionSource, context);

    if (LoadCommonModuleValues(sectionSource, context)) {
        SetItemValue(context, kSettingLogCodeUse, values.userCodeInUse);
        SetItemText(context, FindSettingItem(context, kSettingLogCode), values.userCode);
        SetLogCodeUseFlag(context, values.userCodeFixed);
        values.localeDigit = GetLocaleCountryDigit(context);
    } else {
        ComputeLocaleDefaults(context);
        WriteNumber(section, kDispLangKey, values.displayLanguage, ini);
        WriteNumber(section, kDefPaperKey, values.defaultPaper, ini);
        WriteNumber(section, kDefUnitKey, values.defaultUnit, ini);
    }

    const uint16_t helpLanguage = GetDriverHelpLanguage(context);
    if (helpLanguage != values.displayLanguage) {
        if (helpLanguage != 0) {
            values.displayLanguage = helpLanguage;
            WriteNumber(section, kDispLangKey, values.displayLanguage, ini);
        } else {
            values.displayLanguage = 0;
            values.defaultPaper = kPaperA4;
            values.defaultUnit = kUnitMillimetre;
            WriteNumber(section, kDispLangKey, values.displayLanguage, ini);
            WriteNumber(section, kDefPaperKey, values.defaultPaper, ini);
            WriteNumber(section, kDefUnitKey, values.defaultUnit, ini);
        }
    }

    // Models whose driver type is 0 always start on A4, whatever the locale.
    if (context->modelRecord && context->modelRecord->driverType == 0) {
        values.defaultPaper = kPaperA4;
        WriteNumber(section, kDefPaperKey, values.defaultPaper, ini);
    }

    SetItemValue(context, kSettingLanguageId, values.displayLanguage);
    SetItemValue(context, kSettingDspLanguageId, values.displayLanguage);
    SetItemValue(context, kSettingLocaleId, values.localeDigit);
    SetItemValue(context, kSettingDisplayUnit, values.defaultUnit);
    SetItemValue(context, kSettingPaperSize, values.defaultPaper);
}

}  // namespace tavl
