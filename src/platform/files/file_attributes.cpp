// Windows attributes kept as decimal text beside each entry (entry_store.h: a user extended
// attribute, or a side file where the host has none); they follow the entry through renames and
// do not depend on POSIX permission bits, which root ignores.
#include "files/file_attributes.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "machine/entry_store.h"
#include "files/file_errors.h"
#include "machine/file_paths.h"
#include "platform/base/kernel32.h"
#include "security/security_objects.h"

namespace tavl::platform {
namespace {

constexpr size_t kMaxAttributeText = 15;

}  // namespace

DWORD ReadAttributes(EntryRef entry, const struct stat& info) {
    // Only files and folders hold attributes; links and special files are never asked.
    const bool holds = S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
    std::string stored = holds ? ReadEntryValue(kAttributesValue, entry, &info, kMaxAttributeText) : std::string();
    DWORD attributes = stored.empty() ? (S_ISDIR(info.st_mode) ? 0 : FILE_ATTRIBUTE_ARCHIVE)
                                      : static_cast<DWORD>(std::strtoul(stored.c_str(), nullptr, 10)) & kStorableAttributes;
    if (S_ISDIR(info.st_mode)) return attributes | FILE_ATTRIBUTE_DIRECTORY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool WriteAttributes(EntryRef entry, const struct stat& info, DWORD attributes) {
    return WriteEntryValue(kAttributesValue, entry, info, std::to_string(attributes & kStorableAttributes));
}

void ForgetAttributes(const struct stat& info) { ForgetEntryValues(info); }

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// The entry's attributes (DIRECTORY for folders, NORMAL for a file with none), or
// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND.
DWORD GetFileAttributesW(LPCWSTR path) {
    ResolvedPath resolved;
    if (DWORD error = ResolvePath(path, resolved)) return FailWith(error, INVALID_FILE_ATTRIBUTES);
    if (!resolved.exists) return FailWith(ERROR_FILE_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
    return ReadAttributes({resolved.Folder(), resolved.Name()}, resolved.info);
}

// Sets READONLY, HIDDEN, SYSTEM, ARCHIVE and TEMPORARY as given; NORMAL alone clears them all.
// Only files and folders hold attributes: a link or special file refuses them.
BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
    ResolvedPath resolved;
    if (DWORD error = ResolvePath(path, resolved)) return FailWith(error, FALSE);
    if (!resolved.exists) return FailWith(ERROR_FILE_NOT_FOUND, FALSE);
    if (!S_ISREG(resolved.info.st_mode) && !S_ISDIR(resolved.info.st_mode)) return FailWith(ERROR_ACCESS_DENIED, FALSE);
    if (DWORD error = CheckObjectAccess(resolved, FILE_WRITE_ATTRIBUTES)) return FailWith(error, FALSE);
    if (!WriteAttributes({resolved.Folder(), resolved.Name()}, resolved.info, attributes)) {
        return FailWith(WindowsErrorFromErrno(errno), FALSE);
    }
    return TRUE;
}

}  // extern "C"
