// The emulated process's environment variables (one table per process, guarded by a lock) and its
// current folder.
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/kernel32.h"
#include "platform/processes/processenv.h"
#include "platform/base/wide_string.h"
#include "machine/machine_state.h"
#include "processes/process_start.h"

namespace tavl::platform {

// Answers queries about the current folder and the environment variables from state held inside
// the process. The folder is settled at the first call and stays fixed afterwards, while variables
// live in a table that starts empty and is read and changed under one lock. Both queries share one
// convention for buffers that are missing or too small.
std::u16string CurrentFolder() {
    static const std::u16string folder = [] {
        const char* started = std::getenv(kFolderVariable);
        // An unset or empty variable falls back to the system folder.
        return started && *started ? WideFromUtf8(started) : SystemFolder();
    }();
    return folder;
}

}  // namespace tavl::platform

namespace {

// Makes "Path" and "PATH" one entry; setting it again replaces the value but keeps the first
// spelling.
struct NoCaseLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const {
        return tavl::WideCompareNoCase(a.c_str(), b.c_str()) < 0;
    }
};

struct Environment {
    std::mutex lock;
    std::map<std::u16string, std::u16string, NoCaseLess> variables;
};

Environment& ProcessEnvironment() {
    static Environment environment;
    return environment;
}

bool IsValidName(LPCWSTR name) { return name && name[0] && !tavl::WideFindChar(name, u'='); }

}  // namespace

extern "C" {

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
    Environment& environment = ProcessEnvironment();
    // Held until return, since the value is used by reference while it is copied.
    std::lock_guard guard(environment.lock);
    const auto found = name ? environment.variables.find(name) : environment.variables.end();
    if (found == environment.variables.end()) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const std::u16string& value = found->second;
    // The size needed counts the terminator, the size copied does not: for "abc", a buffer of 3
    // returns 4 untouched, and one of 4 returns 3.
    if (!buffer || size <= value.size()) return static_cast<DWORD>(value.size() + 1);
    value.copy(buffer, value.size());
    buffer[value.size()] = 0;
    return static_cast<DWORD>(value.size());
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
    const std::u16string folder = tavl::platform::CurrentFolder();
    if (!buffer || size <= folder.size()) return static_cast<DWORD>(folder.size() + 1);
    folder.copy(buffer, folder.size());
    buffer[folder.size()] = 0;
    return static_cast<DWORD>(folder.size());
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
    if (!IsValidName(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Environment& environment = ProcessEnvironment();
    std::lock_guard guard(environment.lock);
    if (value) {
        environment.variables[name] = value;
    } else {
        // Removing a name that is not there still succeeds.
        environment.variables.erase(name);
    }
    return TRUE;
}

}
