// CreateProcessW: programs installed in the machine under Windows names are host executables,
// started directly (posix_spawn, never a shell) with arguments split by Windows' rules.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "files/file_errors.h"
#include "machine/file_paths.h"
#include "machine/machine_state.h"
#include "processes/process_object.h"
#include "platform/processes/processes.h"
#include "platform/base/wide_string.h"

extern char** environ;

namespace tavl::platform {
namespace {

constexpr char kRootVariable[] = "TAVL_MACHINE_ROOT=";

// The program a command line names: its first argument, with ".exe" when its file name has no
// extension.
std::u16string ProgramOfCommandLine(std::u16string_view commandLine) {
    std::u16string program = SplitCommandLine(commandLine).front();
    const size_t name = program.find_last_of(u"\\/");
    const size_t dot = program.find(u'.', name == std::u16string::npos ? 0 : name + 1);
    if (!program.empty() && dot == std::u16string::npos) program += u".exe";
    return program;
}

bool HasElfMagic(int fd) {
    char magic[4] = {};
    return ::pread(fd, magic, sizeof magic, 0) == static_cast<ssize_t>(sizeof magic) &&
           std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

// The host path of the program after checking it is a host executable inside the machine; 0 or
// the Windows error.
DWORD ResolveProgram(const std::u16string& program, std::string& host) {
    ResolvedPath resolved;
    if (DWORD error = ResolvePath(program.c_str(), resolved, FinalLink::Follow)) return error;
    if (!resolved.exists) return ERROR_FILE_NOT_FOUND;
    UniqueFd file;
    struct stat info {};
    if (DWORD error = OpenRegularFile(resolved, O_RDONLY, file, info)) return error;
    if (!HasElfMagic(file.Get())) return ERROR_BAD_EXE_FORMAT;
    host = HostPathOf(resolved);
    return ERROR_SUCCESS;
}

// The host path of an existing folder of the machine; 0 or ERROR_DIRECTORY.
DWORD ResolveFolder(LPCWSTR folder, std::string& host) {
    ResolvedPath resolved;
    if (ResolvePath(folder, resolved, FinalLink::Follow) != ERROR_SUCCESS || !resolved.exists) return ERROR_DIRECTORY;
    if (!resolved.isDriveRoot && !S_ISDIR(resolved.info.st_mode)) return ERROR_DIRECTORY;
    host = HostPathOf(resolved);
    return ERROR_SUCCESS;
}

// The caller's environment with the machine root of this process, so the child works on the same
// machine.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, kRootVariable, sizeof kRootVariable - 1) != 0) variables.emplace_back(*entry);
    }
    variables.push_back(kRootVariable + RootFolder());
    return variables;
}

std::vector<char*> PointersOf(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

DWORD SpawnErrorToWindows(int error) {
    switch (error) {
        case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
        case EACCES:
        case EPERM: return ERROR_ACCESS_DENIED;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        default: return WindowsErrorFromErrno(error);
    }
}

// Starts the program with no descriptor but the standard three inherited, signals at their
// defaults and an empty signal mask; 0 with the child's id, or the Windows error.
DWORD Spawn(const std::string& program, std::vector<std::string>& arguments, const std::string& folder, pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> argv = PointersOf(arguments);
    std::vector<char*> envp = PointersOf(environment);
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? ERROR_SUCCESS : SpawnErrorToWindows(error);
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
                               LPSECURITY_ATTRIBUTES, BOOL, DWORD creationFlags, LPVOID environment,
                               LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                               LPPROCESS_INFORMATION processInformation) {
    const bool hasCommandLine = commandLine && commandLine[0];
    if (!startupInfo || !processInformation || creationFlags != 0 || environment ||
        (!applicationName && !hasCommandLine)) {
        return FailWith(ERROR_INVALID_PARAMETER, FALSE);
    }
    const std::u16string program = applicationName ? std::u16string(applicationName) : ProgramOfCommandLine(commandLine);
    std::string hostProgram;
    if (DWORD error = ResolveProgram(program, hostProgram)) return FailWith(error, FALSE);
    std::string hostFolder;
    if (currentDirectory) {
        if (DWORD error = ResolveFolder(currentDirectory, hostFolder)) return FailWith(error, FALSE);
    }
    std::vector<std::string> arguments;
    for (const std::u16string& argument : hasCommandLine ? SplitCommandLine(commandLine) : std::vector{program}) {
        arguments.push_back(tavl::Utf8FromWide(argument));
    }
    pid_t pid = 0;
    if (DWORD error = Spawn(hostProgram, arguments, hostFolder, pid)) return FailWith(error, FALSE);
    auto child = std::make_shared<ChildProcess>(pid);
    processInformation->hProcess = RegisterHandle(std::make_shared<ProcessHandle>(child));
    processInformation->hThread = RegisterHandle(std::make_shared<ThreadHandle>(child));
    processInformation->dwProcessId = child->Id();
    processInformation->dwThreadId = child->Id();
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
