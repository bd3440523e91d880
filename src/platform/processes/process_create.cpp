// CreateProcessW: the programs a setup installed in the machine (recorded by path and bytes) are host
// executables, started directly from the descriptor that was checked (never a shell) with arguments
// split by Windows' rules, as the process's user, in the folder asked for.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
#include "processes/process_start.h"
#include "processes/program_allow_list.h"
#include "security/security_objects.h"
#include "platform/processes/processes.h"
#include "platform/base/wide_string.h"

extern char** environ;

namespace tavl::platform {
namespace {

constexpr char kLibraryPathVariable[] = "LD_LIBRARY_PATH";
constexpr ACCESS_MASK kRightTraverse = 0x0020;  // FILE_TRAVERSE
constexpr ACCESS_MASK kRightExecute = 0x0020;   // FILE_EXECUTE (the same bit, on a file)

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

// Opens the program after checking it is a program of the machine the caller may start: a
// regular file she may read and execute (FILE_EXECUTE and FILE_READ_DATA), an ELF object, and one
// of the machine's recorded programs (an installed file, by its path and bytes). The descriptor is
// what is started, so the file checked is the file run. 0 or the Windows error.
DWORD OpenProgram(const std::u16string& program, UniqueFd& file) {
    ResolvedPath resolved;
    if (DWORD error = ResolvePath(program.c_str(), resolved, FinalLink::Follow)) return error;
    if (!resolved.exists) return ERROR_FILE_NOT_FOUND;
    struct stat info {};
    if (DWORD error = OpenRegularFile(resolved, O_RDONLY, file, info)) return error;
    if (DWORD error = CheckObjectAccess(resolved, kRightExecute | FILE_READ_DATA, file.Get())) return error;
    if (!HasElfMagic(file.Get()) || !IsRecordedProgram(resolved.windows, file.Get())) return ERROR_BAD_EXE_FORMAT;
    return ERROR_SUCCESS;
}

// Opens an existing folder of the machine the caller may enter (FILE_TRAVERSE), with its normalised
// Windows path; 0, ERROR_DIRECTORY, or ERROR_ACCESS_DENIED.
DWORD OpenFolder(LPCWSTR folder, UniqueFd& opened, std::u16string& windowsPath) {
    ResolvedPath resolved;
    if (ResolvePath(folder, resolved, FinalLink::Follow) != ERROR_SUCCESS || !resolved.exists) return ERROR_DIRECTORY;
    if (!resolved.isDriveRoot && !S_ISDIR(resolved.info.st_mode)) return ERROR_DIRECTORY;
    opened = UniqueFd(::openat(resolved.Folder(), resolved.Name(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.Valid()) return ERROR_DIRECTORY;
    if (DWORD error = CheckObjectAccess(resolved, kRightTraverse, opened.Get())) return error;
    windowsPath = resolved.windows;
    return ERROR_SUCCESS;
}

// The host folder of this platform layer's library.
std::string PlatformLibraryFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&CreateProcessW), &info) || !info.dli_fname) return {};
    const std::string library = info.dli_fname;
    const size_t slash = library.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : library.substr(0, slash);
}

// The caller's environment with the machine root, the process's user and the new process's
// current folder, so that the child works on the same machine, as the same user, where it was told.
std::vector<std::string> ChildEnvironment(const std::u16string& currentFolder) {
    std::vector<std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        bool ours = false;
        for (const char* variable :
             {kRootVariable, kUserVariable, kAdministratorVariable, kFolderVariable, kLibraryPathVariable}) {
            const size_t length = std::strlen(variable);
            ours = ours || (std::strncmp(*entry, variable, length) == 0 && (*entry)[length] == '=');
        }
        if (!ours) variables.emplace_back(*entry);
    }
    const machine::User user = Answers().user;
    const auto assign = [](const char* name, const std::string& value) { return std::string(name) + "=" + value; };
    variables.push_back(assign(kRootVariable, RootFolder()));
    variables.push_back(assign(kUserVariable, tavl::Utf8FromWide(user.name)));
    variables.push_back(assign(kAdministratorVariable, user.administrator ? "1" : "0"));
    variables.push_back(assign(kFolderVariable, tavl::Utf8FromWide(currentFolder)));
    // The machine's programs use the platform layer of the process that starts them, wherever the
    // setup copied them.
    if (const std::string layer = PlatformLibraryFolder(); !layer.empty()) {
        variables.push_back(assign(kLibraryPathVariable, layer));
    }
    return variables;
}

std::vector<char*> PointersOf(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

DWORD ExecErrorToWindows(int error) {
    switch (error) {
        case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
        case EACCES:
        case EPERM: return ERROR_ACCESS_DENIED;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        default: return WindowsErrorFromErrno(error);
    }
}

// In the child between fork and exec: only calls safe there. Signals at their defaults and an
// empty mask, the checked folder entered, no descriptor but the standard three kept, and the
// checked program run from its descriptor; on failure errno goes to the parent through report.
[[noreturn]] void RunChild(int program, int folder, char* const* argv, char* const* envp, int report) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (folder < 0 || fchdir(folder) == 0) {
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        fexecve(program, argv, envp);
    }
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
    _exit(127);
}

// Starts the program from its open descriptor in the open folder (or the caller's own when -1);
// 0 with the child's id, or the Windows error.
DWORD Spawn(int program, std::vector<std::string>& arguments, int folder, const std::u16string& currentFolder,
            pid_t& pid) {
    std::vector<std::string> environment = ChildEnvironment(currentFolder);
    std::vector<char*> argv = PointersOf(arguments);
    std::vector<char*> envp = PointersOf(environment);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return WindowsErrorFromErrno(errno);
    pid = fork();
    if (pid == 0) RunChild(program, folder, argv.data(), envp.data(), report[1]);
    const int forkError = errno;
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return WindowsErrorFromErrno(forkError);
    }
    // The report end closes at the exec: nothing read means the program runs.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        waitpid(pid, nullptr, 0);
        return ExecErrorToWindows(error);
    }
    return ERROR_SUCCESS;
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
    UniqueFd programFile;
    if (DWORD error = OpenProgram(program, programFile)) return FailWith(error, FALSE);
    UniqueFd folder;
    std::u16string currentFolder = CurrentFolder();
    if (currentDirectory) {
        if (DWORD error = OpenFolder(currentDirectory, folder, currentFolder)) return FailWith(error, FALSE);
    }
    std::vector<std::string> arguments;
    for (const std::u16string& argument : hasCommandLine ? SplitCommandLine(commandLine) : std::vector{program}) {
        arguments.push_back(tavl::Utf8FromWide(argument));
    }
    pid_t pid = 0;
    const int folderFd = folder.Valid() ? folder.Get() : -1;
    if (DWORD error = Spawn(programFile.Get(), arguments, folderFd, currentFolder, pid)) return FailWith(error, FALSE);
    auto child = std::make_shared<ChildProcess>(pid, program);
    processInformation->hProcess = RegisterHandle(std::make_shared<ProcessHandle>(child));
    processInformation->hThread = RegisterHandle(std::make_shared<ThreadHandle>(child));
    processInformation->dwProcessId = child->Id();
    processInformation->dwThreadId = child->Id();
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
