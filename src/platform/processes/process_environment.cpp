// The emulated process's environment variables: one table per process, guarded by a lock.
#include <map>
#include <mutex>
#include <string>

#include "platform/base/kernel32.h"
#include "platform/processes/processenv.h"
#include "platform/base/wide_string.h"

namespace {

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
    std::lock_guard guard(environment.lock);
    const auto found = name ? environment.variables.find(name) : environment.variables.end();
    if (found == environment.variables.end()) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const std::u16string& value = found->second;
    if (!buffer || size <= value.size()) return static_cast<DWORD>(value.size() + 1);
    value.copy(buffer, value.size());
    buffer[value.size()] = 0;
    return static_cast<DWORD>(value.size());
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
        environment.variables.erase(name);
    }
    return TRUE;
}

}
