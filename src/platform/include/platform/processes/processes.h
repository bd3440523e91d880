// Processes: CreateProcessW over programs installed in the machine under Windows names (our host
// executables, as code DLLs are our shared objects), and the calls on the handles it returns.
// WaitForSingleObject (kernel32.h) waits for a process or thread handle too; CloseHandle closes
// either.
#pragma once

#include <string>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/base/win_types.h"

extern "C" {

#define STARTF_USESHOWWINDOW 0x00000001
#define STILL_ACTIVE 259
#define ERROR_BAD_EXE_FORMAT 193L

struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
static_assert(sizeof(STARTUPINFOW) == 104);
typedef STARTUPINFOW* LPSTARTUPINFOW;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
static_assert(sizeof(PROCESS_INFORMATION) == 24);
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Starts a program of the machine. The program is applicationName when given, else the first
// argument of commandLine (".exe" added when it has no extension); it must be a full Windows path
// of a host executable installed in the machine (ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND when
// missing, ERROR_BAD_EXE_FORMAT when it is no executable of this host, ERROR_ACCESS_DENIED for a
// folder or a file the host may not run). The program's arguments are commandLine split by the
// rules of CommandLineToArgvW (applicationName alone when commandLine is null or empty); it is
// started directly, never through a shell, in currentDirectory (a full path of a folder, else
// ERROR_DIRECTORY; default: the caller's) and with the caller's machine root. No handle or host
// descriptor is inherited whatever inheritHandles says; security attributes and the window state
// are accepted and have no effect (the machine has no screen). Environments and creation flags
// other than 0 are not supported (ERROR_INVALID_PARAMETER). Fills the process and thread handles
// (both closed with CloseHandle) and the ids.
WINAPI_EXPORT BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                                  LPSECURITY_ATTRIBUTES processSecurity,
                                  LPSECURITY_ATTRIBUTES threadSecurity, BOOL inheritHandles,
                                  DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                                  LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation);

// The exit code of an ended process, STILL_ACTIVE while it runs. A process ended by a host signal
// reports 0xC0000000 plus the signal number.
WINAPI_EXPORT BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

// Waits until the process is idle waiting for user input (user32 on Windows). The machine's programs
// run without a screen and none has a message queue another process can see, so, as Windows does
// for a console program or one without a message queue, it returns 0 at once for a process handle;
// WAIT_FAILED with ERROR_INVALID_HANDLE for any other handle.
WINAPI_EXPORT DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);

}  // extern "C"

namespace tavl::platform {

// The arguments of a command line by the rules of CommandLineToArgvW: the first argument (the
// program) runs to the next quote when it starts with one, else to the first blank or tab, with no
// escapes; in the others 2n backslashes before a quote give n backslashes and the quote toggles
// quoting, 2n+1 give n backslashes and a literal quote, backslashes elsewhere are literal, and
// inside quotes a doubled quote is one literal quote. A command line that starts with blanks has an
// empty first argument.
WINAPI_EXPORT std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine);

}  // namespace tavl::platform
