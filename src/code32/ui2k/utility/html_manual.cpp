// Finding and opening the HTML manual.
#include "ui2k/utility/html_manual.h"

#include "common/module_ini/model_name.h"
#include "common/resources/languages.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/dialogs/shellapi.h"
#include "platform/security/advapi32.h"
#include "platform/windows/user32.h"

namespace tavl {
namespace {

// Builds the path of the manual's index page from two registry values and passes it to the shell.
// GetManualPath reads both values through ReadText and joins them; OpenHtmlManual supplies model
// and language, appends the fixed page and starts it. Each stage has the same 259-character limit,
// and a failure at one stage ends the work before the next.
constexpr size_t kMaxPathChars = 259;
constexpr LONG kBufferOverflow = 111;  // ERROR_BUFFER_OVERFLOW
constexpr const WCHAR* kIndexPage = u"\\op_guide\\int\\index.htm";
constexpr INT_PTR kShellOpened = 32;  // ShellExecuteW answers above this on success

LONG ReadText(HKEY key, const WCHAR* name, std::u16string* value) {
    WCHAR text[kMaxPathChars + 1] = {};
    DWORD size = sizeof(text) - sizeof(WCHAR);  // keeps room for the terminator
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    // ERROR_MORE_DATA means the value is larger than the 518 bytes offered; it is turned into the
    // same code as a joined path that is too long.
    if (result != ERROR_SUCCESS) return result == ERROR_MORE_DATA ? kBufferOverflow : result;
    if (type != REG_SZ) return ERROR_FILE_NOT_FOUND;
    // The registry may hold a string without its terminator, so one is set after the bytes
    // received: 20 bytes put it at index 10, and the full 518 bytes at index 259, the last
    // element.
    text[size / sizeof(WCHAR) < kMaxPathChars ? size / sizeof(WCHAR) : kMaxPathChars] = 0;
    *value = text;
    return ERROR_SUCCESS;
}

}  // namespace

LONG GetManualPath(const WCHAR* model, const WCHAR* language, std::u16string* path) {
    if (!model || !language || !path) return ERROR_INVALID_PARAMETER;
    // Cleared before the registry is touched, so after a later failure the caller holds an empty
    // path, not an old one.
    path->clear();
    const std::u16string keyName = u"Software\\" + std::u16string(model) + language;
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS) return result;
    std::u16string basePath;
    std::u16string manual;
    result = ReadText(key, u"BasePath", &basePath);
    if (result == ERROR_SUCCESS) result = ReadText(key, u"ManualPath", &manual);
    // Closed before the result is checked, so the key is released on failure too.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return result;
    std::u16string joined = basePath;
    if (joined.empty() || joined.back() != u'\\') joined += u'\\';
    joined += manual;
    if (joined.size() > kMaxPathChars) return kBufferOverflow;
    *path = joined;
    return ERROR_SUCCESS;
}

// The manual's folder comes from HKLM values only administrators write, so the page is opened as
// they name it; a page that does not exist is the shell's failure to report.
BOOL OpenHtmlManual(PrinterContext* context) {
    const WCHAR* language = GetLanguageCode(static_cast<uint32_t>(GetItemValue(context, kSettingDspLanguageId)));
    const WCHAR* model = GetModelName(context);
    std::u16string page;
    // GetManualPath refuses a null language, hence the fallback to "us".
    if (GetManualPath(model, language ? language : u"us", &page) != ERROR_SUCCESS) return FALSE;
    page += kIndexPage;
    // The index page adds 23 characters, so a manual path of up to 236 still fits.
    if (page.size() > kMaxPathChars) return FALSE;
    const HINSTANCE answer = ShellExecuteW(nullptr, u"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(answer) > kShellOpened ? TRUE : FALSE;
}

}  // namespace tavl
