// Windows paths of the file calls: resolution into checked host paths, and GetFullPathNameW.
#include "file_paths.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "file_errors.h"
#include "machine_state.h"
#include "platform/kernel32.h"
#include "platform/wide_string.h"

namespace tavl::platform {
namespace {

// The host path with every symbolic link resolved; empty when it cannot be resolved.
std::string RealPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

bool IsInside(const std::string& path, const std::string& folder) {
    return !folder.empty() && (path == folder || path.starts_with(folder + "/"));
}

}  // namespace

bool HasInvalidNameCharacter(std::u16string_view name) {
    for (WCHAR c : name) {
        if (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' || c == u'*') {
            return true;
        }
    }
    return false;
}

DWORD ResolvePath(LPCWSTR path, ResolvedPath& resolved) {
    if (!path || !*path) return ERROR_PATH_NOT_FOUND;
    resolved.windows = NormaliseWindowsPath(path);
    if (resolved.windows.empty()) return ERROR_PATH_NOT_FOUND;
    if (HasInvalidNameCharacter(std::u16string_view(resolved.windows).substr(2))) return ERROR_INVALID_NAME;
    resolved.host = MapWindowsPath(resolved.windows);
    if (resolved.host.empty()) return ERROR_PATH_NOT_FOUND;
    resolved.isDriveRoot = resolved.windows.size() == 3;
    resolved.hostParent = resolved.isDriveRoot ? resolved.host : resolved.host.substr(0, resolved.host.rfind('/'));

    struct stat info {};
    if (stat(resolved.hostParent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return ERROR_PATH_NOT_FOUND;
    // A symbolic link planted inside the machine must not lead the calls to host files outside its
    // drives (other host files, or the machine's own registry and lock files).
    std::string root = RealPath(RootFolder() + "/drives");
    std::string real = RealPath(lstat(resolved.host.c_str(), &info) == 0 ? resolved.host : resolved.hostParent);
    if (!real.empty() && !IsInside(real, root)) return ERROR_ACCESS_DENIED;
    return 0;
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// Normalises a full path ("." and ".." resolved, '/' read as '\'), keeping a trailing backslash.
// Returns the length written without terminator, or the size needed with terminator when the
// buffer is too small; 0 with ERROR_INVALID_NAME for relative and UNC paths.
DWORD GetFullPathNameW(LPCWSTR path, DWORD size, LPWSTR buffer, LPWSTR* filePart) {
    if (filePart) *filePart = nullptr;
    if (!path || !*path) return FailWith<DWORD>(ERROR_INVALID_NAME, 0);
    std::u16string input(path);
    std::u16string full = NormaliseWindowsPath(input);
    if (full.empty()) return FailWith<DWORD>(ERROR_INVALID_NAME, 0);
    WCHAR last = input.back();
    bool trailing = (last == u'\\' || last == u'/') && full.back() != u'\\';
    if (trailing) full += u'\\';
    if (!buffer || size <= full.size()) return static_cast<DWORD>(full.size() + 1);
    tavl::WideCopyN(buffer, size, full.c_str());
    if (filePart && full.back() != u'\\') *filePart = buffer + full.rfind(u'\\') + 1;
    return static_cast<DWORD>(full.size());
}

}  // extern "C"
