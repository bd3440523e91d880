// Starting a package utility program through CreateProcessW.
#include "common/scenario/run_program.h"

#include <string>

#include "platform/processes/processes.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

constexpr size_t kPathLimit = 260;
constexpr size_t kCommandLineLimit = 780;

}  // namespace

HANDLE RunProgram(const WCHAR* program, const WCHAR* arguments, int wait) {
    if (!program) return nullptr;
    const std::u16string path(program);
    const size_t slash = path.rfind(u'\\');
    if (path.size() >= kPathLimit || slash == std::u16string::npos) return nullptr;
    const std::u16string folder = path.substr(0, slash);
    std::u16string commandLine = u"\"" + path + u"\" " + (arguments ? arguments : u"");
    if (commandLine.size() >= kCommandLineLimit) return nullptr;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process)) {
        return nullptr;
    }
    if (wait == 1) WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    return process.hProcess;
}

}  // namespace tavl
