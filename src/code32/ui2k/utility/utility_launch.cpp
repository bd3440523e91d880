// Starting the package's utility programs.
#include "ui2k/utility/utility_launch.h"

#include <cstdio>

#include "common/context/printer_context.h"
#include "common/model_tables/model_record.h"
#include "common/model_tables/page_table.h"
#include "common/module_ini/model_name.h"
#include "common/paper/regional_paper.h"
#include "common/resources/languages.h"
#include "common/scenario/run_program.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/kernel32.h"
#include "platform/processes/processes.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_queue.h"
#include "common/system/program_arguments.h"

namespace tavl {
namespace {

constexpr uint8_t kFirstUtilityClass = 192;
constexpr uint8_t kLastUtilityClass = 197;
constexpr const WCHAR* kMaintenanceProgram = u"TVK7K1Z0.exe";
constexpr const WCHAR* kStatusProgram = u"TVK7K1Z1.exe";
constexpr int kStatusSetupCode = 8;
constexpr int kLastMaintenanceCode = 7;
constexpr DWORD kWaitStepMs = 50;
constexpr size_t kNameChars = 260;

bool HasUtilities(uint8_t modelClass) { return modelClass >= kFirstUtilityClass && modelClass <= kLastUtilityClass; }

std::u16string TextOf(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

// Starts folder\program with the arguments; waits when asked; closes the process handle.
BOOL StartProgram(const std::u16string& folder, const WCHAR* program, const std::vector<std::u16string>& arguments,
                  int wait) {
    if (folder.empty() || !program || arguments.empty()) return FALSE;
    std::u16string path = folder;
    if (path.back() != u'\\') path += u'\\';
    path += program;
    HANDLE process = RunProgram(path.c_str(), JoinArguments(arguments).c_str(), 0);
    if (!process) return FALSE;
    if (wait == 1) WaitForUtility(process);
    CloseHandle(process);
    return TRUE;
}

std::u16string ModeArgument(int mode) { return mode == 1 ? u"/R1" : u"/R0"; }

}  // namespace

const WCHAR* GetUtilityProgram1(uint8_t modelClass) { return HasUtilities(modelClass) ? kMaintenanceProgram : nullptr; }
const WCHAR* GetUtilityProgram2(uint8_t modelClass) { return HasUtilities(modelClass) ? kStatusProgram : nullptr; }

std::vector<std::u16string> StatusUtilityArguments(const std::u16string& printer, const std::u16string& model,
                                                   int mode, const std::u16string& language) {
    const std::u16string modeText = mode == 4 ? u"/R4" : ModeArgument(mode);
    return {u"/P" + printer, u"/M" + model, modeText, u"/L" + language};
}

std::vector<std::u16string> MaintenanceUtilityArguments(int code, const std::u16string& printer, uint8_t modelClass,
                                                        bool letterRegion, const std::u16string& language,
                                                        const std::u16string& model, HWND sheet) {
    if (!HasUtilities(modelClass) || code < 1 || code > kLastMaintenanceCode) return {};
    char window[16];
    std::snprintf(window, sizeof window, "%08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(sheet)));
    std::u16string windowText;
    for (const char* c = window; *c; ++c) windowText += static_cast<char16_t>(*c);
    return {std::u16string(1, static_cast<char16_t>(u'0' + code)),
            printer,
            u"D" + std::u16string(1, static_cast<char16_t>(u'0' + (modelClass - kFirstUtilityClass))),
            letterRegion ? u"2" : u"1",
            u"0",
            language,
            model,
            u"",
            windowText,
            u"0001"};
}

BOOL LaunchUtility(HANDLE printer, int mode, int wait) {
    if (!printer || (mode != 0 && mode != 1)) return FALSE;
    WCHAR name[kNameChars] = {};
    WCHAR model[kNameChars] = {};
    WCHAR folder[kNameChars] = {};
    if (!CopyPrinterName(printer, name, kNameChars) || !CopyDriverDirectory(printer, folder)) return FALSE;
    if (!CopyModelName(printer, model, kNameChars)) model[0] = 0;  // the utility asks the printer itself
    return StartProgram(folder, kStatusProgram,
                        StatusUtilityArguments(name, model, mode, TextOf(GetPrinterHelpLanguageCode(printer))), wait);
}

BOOL LaunchUtilityFromPage(PrinterContext* context, PageRecord* page, int code, int mode, int wait) {
    if (!HasWorkArea(context) || !context->modelRecord) return FALSE;
    const uint8_t modelClass = context->modelRecord->modelClass;
    const std::u16string printer = TextOf(GetPrinterName(context));
    const std::u16string model = TextOf(GetModelName(context));
    const std::u16string language =
        TextOf(GetLanguageCode(static_cast<uint32_t>(GetItemValue(context, kSettingDspLanguageId))));
    const std::u16string folder = TextOf(GetDriverDirectory(context));
    if (code == 0 || code == kStatusSetupCode) {
        if (!GetUtilityProgram2(modelClass) || (code == 0 && mode != 0 && mode != 1)) return FALSE;
        return StartProgram(folder, kStatusProgram,
                            StatusUtilityArguments(printer, model, code == kStatusSetupCode ? 4 : mode, language), wait);
    }
    HWND sheet = page && page->window ? GetParent(page->window) : nullptr;
    return StartProgram(folder, kMaintenanceProgram,
                        MaintenanceUtilityArguments(code, printer, modelClass, IsLetterPaperRegion(context) != 0,
                                                    language, model, sheet),
                        wait);
}

bool WaitForUtility(HANDLE process) {
    if (!process) return false;
    for (DWORD waited = 0; waited < kUtilityWaitLimitMs; waited += kWaitStepMs) {
        const DWORD result = WaitForSingleObject(process, kWaitStepMs);
        if (result == WAIT_OBJECT_0) return true;
        if (result != WAIT_TIMEOUT) {
            DWORD exitCode = 0;
            if (!GetExitCodeProcess(process, &exitCode) || exitCode != STILL_ACTIVE) return true;
        }
        MSG message{};
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_PAINT) DispatchMessageW(&message);
    }
    return false;
}

}  // namespace tavl
