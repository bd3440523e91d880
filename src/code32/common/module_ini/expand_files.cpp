// Running the model's expander programs.
#include "common/module_ini/expand_files.h"

#include <algorithm>

#include "common/context/printer_context.h"
#include "common/files/settings_folders.h"
#include "common/ini/ini_access.h"
#include "common/system/printer_paths.h"
#include "platform/processes/processes.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

constexpr WCHAR kSection[] = u"Expand File";
// The model INI is outside input: at most this many programs per list are looked at.
constexpr int kMostPrograms = 64;

struct ProgramList {
    const WCHAR* countKey;
    const WCHAR* entryFormat;
    bool inSystemFolder;  // working folder: the system directory, else the driver directory
};
constexpr ProgramList kLists[] = {
    {u"SystemDirfiles", u"SystemDir%d", true},
    {u"DriverDirfiles", u"DriverDir%d", false},
};

// A file name without any folder, drive or parent step.
bool IsBareFileName(const WCHAR* name) {
    const std::u16string_view text(name);
    return !text.empty() && text != u"." && text != u".." && text.find_first_of(u"\\/:") == std::u16string_view::npos;
}

void RunProgram(const std::u16string& program, const WCHAR* folder) {
    const DWORD attributes = GetFileAttributesW(program.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    WCHAR commandLine[1] = {};
    if (!CreateProcessW(program.c_str(), commandLine, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &process)) {
        return;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

void RunExpandFiles(PrinterContext* context) {
    if (!context) return;
    const WCHAR* modelIni = GetModelIniPath(context);
    const std::u16string driverFolder = GetDriverDirectory(context);
    WCHAR systemFolder[kPathChars] = {};
    QuerySystemDirectory(systemFolder, kPathChars, context);
    for (const ProgramList& list : kLists) {
        const int count = std::min(ReadIniInt(kSection, list.countKey, 0, modelIni), kMostPrograms);
        for (int i = 1; i <= count; ++i) {
            WCHAR key[32];
            FormatWide(key, 32, list.entryFormat, i);
            WCHAR name[kIniValueChars] = {};
            ReadIniString(kSection, key, u"", name, kIniValueChars, modelIni);
            if (!IsBareFileName(name)) continue;
            const std::u16string program = driverFolder + name;
            if (program.size() >= kPathChars) continue;
            RunProgram(program, list.inSystemFolder ? systemFolder : driverFolder.c_str());
        }
    }
}

}  // namespace tavl
