// The reason the tools give for a failed call (see failure_reason.h).
#include "failure_reason.h"

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/resources/resources.h"
#include "shown_text.h"

namespace tavl::tools {
namespace {

constexpr DWORD kErrorFileTooLarge = 223;

// The system's text of the code without its line end, or empty when it has none.
std::string SystemText(DWORD code) {
    WCHAR text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, text, 512, nullptr);
    std::u16string shown(text, length);
    while (!shown.empty() && (shown.back() == u'\r' || shown.back() == u'\n')) shown.pop_back();
    return ShownWideText(shown);
}

// The printer's settings INI as the library names it (bytes of the machine's code page), or empty.
std::string SettingsIniOf(HMODULE library, const std::string& printer) {
    using IniFileName = int (*)(const char*, int, char*, int*);
    const auto name = reinterpret_cast<IniFileName>(GetProcAddress(library, "ExcGetIniFileName"));
    char path[MAX_PATH + 1] = {};
    int needed = 0;
    if (!name || name(printer.c_str(), MAX_PATH, path, &needed) != 0) return {};
    return path;
}

}  // namespace

std::string FailureReason(DWORD lastError, HMODULE library, const std::string& printer) {
    if (lastError == 0) return "no reason given (last error 0)";
    const std::string text = SystemText(lastError);
    std::string reason = (text.empty() ? "last error" : text + " (error") + " " + std::to_string(lastError) +
                         (text.empty() ? "" : ")");
    if (lastError == kErrorFileTooLarge) {
        reason += ": the printer's settings INI";
        if (const std::string ini = SettingsIniOf(library, printer); !ini.empty()) reason += " " + ShownText(ini, CP_ACP);
        reason += " is larger than 8 MiB, which the driver neither reads nor writes; cut it back";
    }
    return reason;
}

}  // namespace tavl::tools
