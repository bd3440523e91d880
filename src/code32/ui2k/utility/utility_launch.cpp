// Starting the package's utility programs.
#include "ui2k/utility/utility_launch.h"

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
#include "common/system/utility_command_lines.h"
#include "platform/base/kernel32.h"
#include "platform/processes/processes.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_queue.h"

namespace tavl {
namespace {

// Starts the two utility programs from the driver directory and, on request, waits for them to
// end. LaunchUtility works from a printer handle alone, LaunchUtilityFromPage from a context and a
// page; both collect names and language, build a command line and meet in StartProgram. That
// function owns the process handle and closes it after any wait.
constexpr uint8_t kFirstUtilityClass = 192;
constexpr uint8_t kLastUtilityClass = 197;
constexpr const WCHAR* kMaintenanceProgram = u"TVK7K1Z0.exe";
constexpr const WCHAR* kStatusProgram = u"TVK7K1Z1.exe";
constexpr int kStatusSetupCode = 8;
constexpr int kLastMaintenanceCode = 7;
constexpr DWORD kWaitStepMs = 50;
constexpr size_t kNameChars = 260;

bool HasUtilities(uint8_t modelClass) { return modelClass >= kFirstUtilityClass && modelClass <= kLastUtilityClass; }

// Constructing a string from a null pointer is undefined, so a missing text becomes an empty one.
std::u16string TextOf(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

// Starts folder\program with the command line; waits when asked; closes the process handle.
BOOL StartProgram(const std::u16string& folder, const WCHAR* program, const std::u16string& commandLine, int wait) {
    if (folder.empty() || !program) return FALSE;
    std::u16string path = folder;
    if (path.back() != u'\\') path += u'\\';
    path += program;
    HANDLE process = RunProgram(path.c_str(), commandLine.c_str(), 0);
    if (!process) return FALSE;
    // Only the value 1 waits. The outcome of the wait is ignored, so TRUE means that the program
    // was started, even if it is still running.
    if (wait == 1) WaitForUtility(process);
    // Closing the handle does not end the program; it only gives up this reference.
    CloseHandle(process);
    return TRUE;
}

}  // namespace

// Null also tells LaunchUtilityFromPage that the model class has no such program.
const WCHAR* GetUtilityProgram1(uint8_t modelClass) { return HasUtilities(modelClass) ? kMaintenanceProgram : nullptr; }
const WCHAR* GetUtilityProgram2(uint8_t modelClass) { return HasUtilities(modelClass) ? kStatusProgram : nullptr; }

BOOL LaunchUtility(HANDLE printer, int mode, int wait) {
    if (!printer || (mode != 0 && mode != 1)) return FALSE;
    WCHAR name[kNameChars] = {};
    WCHAR model[kNameChars] = {};
    WCHAR folder[kNameChars] = {};
    // Printer name and driver directory are both required; a missing model name is tolerated
    // below.
    if (!CopyPrinterName(printer, name, kNameChars) || !CopyDriverDirectory(printer, folder)) return FALSE;
    if (!CopyModelName(printer, model, kNameChars)) model[0] = 0;  // the utility asks the printer itself
    return StartProgram(folder, kStatusProgram,
                        StatusUtilityCommandLine(name, model, mode, TextOf(GetPrinterHelpLanguageCode(printer))), wait);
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
        // The mode is checked only for code 0. Code 8 ignores it and passes 4 instead, so code 8
        // with mode 7 still starts, while code 0 with mode 7 does not.
        if (!GetUtilityProgram2(modelClass) || (code == 0 && mode != 0 && mode != 1)) return FALSE;
        return StartProgram(folder, kStatusProgram,
                            StatusUtilityCommandLine(printer, model, code == kStatusSetupCode ? 4 : mode, language),
                            wait);
    }
    if (!GetUtilityProgram1(modelClass) || code < 1 || code > kLastMaintenanceCode) return FALSE;
    // The page's parent is the property sheet; without a page or its window, 0 is passed on.
    HWND sheet = page && page->window ? GetParent(page->window) : nullptr;
    // Window handles carry only 32 significant bits, so the narrowed value still identifies the
    // sheet in another process.
    const auto window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sheet));
    // The class is passed as an offset from 192, so classes 192 to 197 arrive as 0 to 5.
    return StartProgram(folder, kMaintenanceProgram,
                        MaintenanceUtilityCommandLine(code, printer, modelClass - kFirstUtilityClass,
                                                      IsLetterPaperRegion(context) != 0, language, model, window),
                        wait);
}

bool WaitForUtility(HANDLE process) {
    if (!process) return false;
    WaitForInputIdle(process, INFINITE);
    // Waiting in 50 ms slices lets the thread paint in between; the ten-minute limit makes 12000
    // slices. The count adds 50 for each slice and does not measure the time spent painting.
    for (DWORD waited = 0; waited < kUtilityWaitLimitMs; waited += kWaitStepMs) {
        const DWORD result = WaitForSingleObject(process, kWaitStepMs);
        if (result == WAIT_OBJECT_0) return true;
        if (result != WAIT_TIMEOUT) {
            DWORD exitCode = 0;
            // After a failed wait the exit code decides: the process counts as ended unless it is
            // reported as still active, in which case the loop goes on.
            if (!GetExitCodeProcess(process, &exitCode) || exitCode != STILL_ACTIVE) return true;
        }
        MSG message{};
        // At most one message is taken per slice, and only WM_PAINT is dispatched. PeekMessageW
        // does not remove a WM_PAINT while the window still needs painting, so the dispatch is
        // what clears it.
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_PAINT) DispatchMessageW(&message);
    }
    // The limit has passed; the process is left running.
    return false;
}

}  // namespace tavl
