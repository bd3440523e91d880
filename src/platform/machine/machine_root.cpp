// The machine root: which host folder stands for the emulated machine, how Windows paths map into
// it, and the machine's answers kept in its machine.ini.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "machine/file_paths.h"
#include "machine/machine_state.h"
#include "machine/windows_names.h"
#include "processes/process_start.h"
#include "platform/base/wide_string.h"
#include "platform/machine/shell.h"

namespace tavl::platform {
namespace {

struct RootState {
    std::mutex lock;
    bool initialised = false;
    std::string folder;
    MachineAnswers answers;
    std::string refusal;  // why the chosen root's machine.ini was refused
};

RootState& CurrentRoot() {
    static RootState state;
    return state;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeFolders(const std::string& path) {
    for (size_t end = path.find('/', 1); ; end = path.find('/', end + 1)) {
        const std::string partial = path.substr(0, end);
        if (!partial.empty() && !IsFolder(partial) && mkdir(partial.c_str(), 0755) != 0 && !IsFolder(partial)) {
            return false;
        }
        if (end == std::string::npos) return true;
    }
}

// The folder as an absolute host path, so that it names the same folder from any current folder
// (a child process starts in another one); unchanged when the current folder cannot be had.
std::string AbsoluteFolder(const std::string& folder) {
    if (folder.empty() || folder.front() == '/') return folder;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error).lexically_normal();
    return error ? folder : absolute.string();
}

void SelectRoot(RootState& state, const std::string& folder) {
    state.folder = AbsoluteFolder(folder);
    while (state.folder.size() > 1 && state.folder.back() == '/') state.folder.pop_back();
    state.answers = MachineAnswers{};
    state.refusal.clear();
    if (!state.folder.empty()) {
        const std::string file = state.folder + "/machine.ini";
        const machine::AnswersReading reading = machine::ReadAnswersFile(file);
        state.refusal = machine::DescribeAnswerFaults(file, reading);
        // Answers it could not read are no machine's: no root, rather than the defaults' English one.
        if (state.refusal.empty()) state.answers = AnswersFrom(reading);
        else state.folder.clear();
    }
    state.initialised = true;
}

RootState& InitialisedState() {
    RootState& state = CurrentRoot();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.initialised) {
        const char* env = std::getenv(kRootVariable);
        SelectRoot(state, env ? env : "");
        // A process started by CreateProcessW runs as its creator's user.
        if (const char* user = std::getenv(kUserVariable); env && user && *user) {
            const char* administrator = std::getenv(kAdministratorVariable);
            state.answers.user = machine::User{WideFromUtf8(user), administrator && std::string(administrator) == "1"};
        }
    }
    return state;
}

}  // namespace

std::string RootFolder() { return InitialisedState().folder; }

MachineAnswers& Answers() { return InitialisedState().answers; }

namespace {

// Whether a full path is already in the form NormaliseWindowsPath gives (but for its drive
// letter's case): "X:" and one or more "\name" parts, none empty, none "." or "..", none ending in
// a dot, and the last not ending in a blank. Most paths callers give are; they need no parts.
bool IsNormalForm(const std::u16string& path) {
    if (path.size() < 4 || path[1] != u':' || path[2] != u'\\' || path.back() == u' ') return false;
    for (size_t i = 3, start = 3; i <= path.size(); ++i) {
        if (i < path.size() && path[i] == u'/') return false;
        if (i < path.size() && path[i] != u'\\') continue;
        if (i == start || path[i - 1] == u'.') return false;
        start = i + 1;
    }
    return true;
}

}  // namespace

std::u16string NormaliseWindowsPath(const std::u16string& windowsPath) {
    if (windowsPath.size() < 2 || windowsPath[1] != u':') return {};
    WCHAR drive = WideToUpper(windowsPath[0]);
    if (drive < u'A' || drive > u'Z') return {};
    if (IsNormalForm(windowsPath)) {
        std::u16string result = windowsPath;
        result[0] = drive;
        return result;
    }
    std::vector<std::u16string> parts;
    std::u16string part;
    auto flush = [&] {
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            // A name ending in one dot means the name without it, as Windows normalises paths.
            if (part.size() > 1 && part.back() == u'.' && part[part.size() - 2] != u'.') part.pop_back();
            parts.push_back(part);
        }
        part.clear();
    };
    for (size_t i = 2; i < windowsPath.size(); ++i) {
        WCHAR c = windowsPath[i];
        if (c == u'\\' || c == u'/') flush();
        else part += c;
    }
    // Windows drops every trailing dot and blank of the last name ("a. ." is "a").
    const bool endsInSeparator = !windowsPath.empty() && (windowsPath.back() == u'\\' || windowsPath.back() == u'/');
    if (!endsInSeparator && part != u"." && part != u"..") part.resize(WithoutTrailingDotsAndBlanks(part).size());
    flush();
    std::u16string result{drive, u':'};
    for (const auto& p : parts) result.append(1, u'\\').append(p);
    if (parts.empty()) result += u'\\';
    return result;
}

std::u16string WindowsFolder() { return u"C:\\WINDOWS"; }
std::u16string SystemFolder() { return WindowsFolder() + u"\\system32"; }
std::u16string DriverFolder() { return SystemFolder() + u"\\spool\\drivers\\w32x86\\3"; }

std::u16string ProfileFolder() {
    const MachineAnswers& answers = Answers();
    std::u16string base = answers.os.major >= 6 ? u"C:\\Users\\" : u"C:\\Documents and Settings\\";
    return base + answers.user.name;
}

}  // namespace tavl::platform

namespace tavl::machine {

bool Create(const std::string& hostPath) {
    if (hostPath.empty() || !platform::MakeFolders(hostPath)) return false;
    const char* folders[] = {
        "registry", "locks", "drives/c/WINDOWS/system32/spool/drivers/w32x86/3",
        "drives/c/WINDOWS/system32/spool/PRINTERS", "drives/c/WINDOWS/temp",
        "drives/c/Users/user/Documents", "drives/c/Users/user/AppData/Roaming",
        "drives/c/Users/user/AppData/Local/Temp", "drives/c/ProgramData",
    };
    for (const char* folder : folders) {
        if (!platform::MakeFolders(hostPath + "/" + folder)) return false;
    }
    // A user's profile is private to that user, as on Windows; so is everything created below it.
    if (chmod((hostPath + "/drives/c/Users/user").c_str(), 0700) != 0) return false;
    // A machine made again keeps its answers.
    const std::string answers = hostPath + "/machine.ini";
    struct stat info {};
    if (lstat(answers.c_str(), &info) == 0) return S_ISREG(info.st_mode);
    return platform::ReplaceWholeFileClearingLeftovers(answers, DefaultAnswers());
}

std::string DefaultAnswers() { return platform::FormatAnswers(platform::MachineAnswers{}); }

bool MakeUserProfile() {
    const std::string profile = platform::HostPathForTools(platform::ProfileFolder());
    if (profile.empty() || !platform::MakeFolders(profile) || chmod(profile.c_str(), 0700) != 0) return false;
    for (const int csidl : {CSIDL_PERSONAL, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA}) {
        WCHAR folder[MAX_PATH] = {};
        if (SHGetFolderPathW(nullptr, csidl, nullptr, 0, folder) != S_OK) return false;
        const std::string host = platform::HostPathForTools(folder);
        if (host.empty() || !platform::MakeFolders(host)) return false;
    }
    // The user's temporary folder, which the logon's environment names.
    WCHAR temporary[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (length == 0 || length > MAX_PATH) return false;
    const std::string host = platform::HostPathForTools(temporary);
    return !host.empty() && platform::MakeFolders(host);
}

bool SetRoot(const std::string& hostPath) {
    platform::RootState& state = platform::CurrentRoot();
    std::lock_guard<std::mutex> guard(state.lock);
    platform::SelectRoot(state, hostPath);
    return !state.folder.empty() && platform::IsFolder(state.folder);
}

std::string AnswersRefusal() {
    platform::InitialisedState();
    platform::RootState& state = platform::CurrentRoot();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.refusal;
}

std::string Root() { return platform::RootFolder(); }

std::string HostPath(const std::u16string& windowsPath) { return platform::HostPathForTools(windowsPath); }

void SetOsVersion(const OsVersion& version) { platform::Answers().os = version; }
OsVersion GetOsVersion() { return platform::Answers().os; }
void SetAnsiCodePage(UINT codePage) { platform::Answers().ansiCodePage = codePage; }
void SetUserDefaultLcid(LCID lcid) { platform::Answers().userLcid = lcid; }
void SetCurrentUser(const User& user) { platform::Answers().user = user; }
User GetCurrentUser() { return platform::Answers().user; }

bool SaveSettings() {
    std::string root = platform::RootFolder();
    if (root.empty()) return false;
    return platform::ReplaceWholeFileClearingLeftovers(root + "/machine.ini",
                                                       platform::FormatAnswers(platform::Answers()));
}

}  // namespace tavl::machine
