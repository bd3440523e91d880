// The package's status utility started for a job at the start of each document, unless the renderer
// says the job's print method or its application-API flag wants none.
#include <string>

#include "common/feature_modules/feature_module_needs.h"
#include "common/model_tables/package_files.h"
#include "common/module_ini/model_name.h"
#include "common/resources/languages.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "common/system/utility_command_lines.h"
#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/processes/processes.h"

namespace tavl {
namespace {

constexpr UINT kStartUtilityMessage = 101;
constexpr int kPrintMethodEscape = 120;
constexpr int kApplicationApiEscape = 126;
constexpr uint32_t kStatusUtilityKey = 2;  // the package's second utility
constexpr size_t kNameChars = 261;
constexpr size_t kModelChars = 33;
// Longest a caller that asks to wait waits for the utility to end.
constexpr DWORD kUtilityWaitMilliseconds = 30000;

// A 2-byte answer of the renderer to a private escape without input; 0 when it gives none.
uint16_t AskRenderer(HDC dc, int escape) {
    uint16_t value = 0;
    ExtEscape(dc, escape, 0, nullptr, sizeof value, reinterpret_cast<LPSTR>(&value));
    return value;
}

// Starts the status utility for the printer with its command line (the printer and model names,
// the mode, the help language); with wait, waits a bounded time for it to end. False when nothing
// was started.
bool StartStatusUtility(HANDLE printer, int mode, bool wait) {
    if (mode != 0 && mode != 1) return false;
    const WCHAR* program = GetPackageFileName(kStatusUtilityKey);
    WCHAR folder[kNameChars] = {};
    WCHAR printerName[kNameChars] = {};
    WCHAR modelName[kModelChars] = {};
    if (!program || !CopyDriverDirectory(printer, folder)) return false;
    const bool named = IsWindowsVistaOrLater() ? CopyPrinterName(printer, printerName, kNameChars) && printerName[0]
                                               : CopyPrinterInfoName(printer, printerName);
    if (!named) return false;
    CopyModelName(printer, modelName, kModelChars);
    const WCHAR* language = GetPrinterHelpLanguageCode(printer);
    const std::u16string path = std::u16string(folder) + program;
    std::u16string commandLine =
        u"\"" + path + u"\" " + StatusUtilityCommandLine(printerName, modelName, mode, language ? language : u"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    if (wait) WaitForSingleObject(process.hProcess, kUtilityWaitMilliseconds);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

LRESULT LaunchUtilityForJob(PrinterContext* context, PageRecord*, ControlRecord*, UINT message, WPARAM wParam,
                            LPARAM lParam) {
    if (context || message != kStartUtilityMessage) return 0;
    const auto dc = reinterpret_cast<HDC>(wParam);
    const uint16_t method = AskRenderer(dc, kPrintMethodEscape);
    const uint16_t applicationApi = AskRenderer(dc, kApplicationApiEscape);
    if (method != 5 && method != 7 && applicationApi != 1) {
        StartStatusUtility(reinterpret_cast<HANDLE>(lParam), 1, false);
    }
    return 0;
}

}  // namespace tavl
