// The user-code keys of the common-module INI.
#include "common/install/common_user_code.h"

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"

namespace tavl {

namespace {
constexpr WCHAR kCommonModuleIni[] = u"TV22J170.ini";
constexpr WCHAR kUserCodeKey[] = u"UserCode";
constexpr WCHAR kUserCodeFixKey[] = u"UserCodeFIX";
constexpr WCHAR kUserCodeStringKey[] = u"UserCodeString";
constexpr size_t kCodeChars = 16;

void WriteInUse(const WCHAR* section, const WCHAR* ini, const WCHAR* flag) {
    WriteIniString(section, kUserCodeKey, flag, ini);
    WriteIniString(section, kUserCodeFixKey, flag, ini);
}
}  // namespace

BOOL WriteCommonUserCode(const WCHAR* sectionSource, int mode, PrinterContext* context) {
    if (context == nullptr) return FALSE;
    WCHAR ini[kPathChars] = {};
    MakeMachineSettingsPath(ini, kPathChars, kCommonModuleIni, context);
    if (ini[0] == 0) return FALSE;
    const WCHAR* section = sectionSource ? sectionSource : GetCommonIniSection(context);
    WriteInUse(section, ini, u"0");
    if (mode == kCommonUserCodeOff) return TRUE;
    WriteIniString(section, kUserCodeStringKey, u"", ini);

    WCHAR code[kCodeChars] = {};
    GetItemText(context, FindSettingItem(context, kSettingLogCode), code, kCodeChars);
    if (GetItemValue(context, kSettingLogCodeUse) == 0 || code[0] == 0) return FALSE;
    WriteInUse(section, ini, u"1");
    WriteIniString(section, kUserCodeStringKey, code, ini);
    return TRUE;
}

}  // namespace tavl
