// Windows attributes kept in the user extended attribute "user.tavl.attributes" of each entry, or
// where the host file system has no user extended attributes, in a side file under
// <root>/locks/attributes named for the entry's device and inode. Both follow the entry through
// renames, and neither depends on POSIX permission bits, which root ignores.
#include "file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "file_errors.h"
#include "file_paths.h"
#include "machine_state.h"
#include "platform/kernel32.h"

namespace tavl::platform {
namespace {

constexpr const char* kAttributeName = "user.tavl.attributes";

bool NoUserAttributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

std::string SideFile(const struct stat& info) {
    return RootFolder() + "/locks/attributes/" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino);
}

// The stored text of the entry's attributes; empty when none is stored.
std::string ReadStored(EntryRef entry, const struct stat& info) {
    char text[16] = {};
    ssize_t length = entry.name ? lgetxattr(ThroughFolder(entry.fd, entry.name).c_str(), kAttributeName, text, sizeof text - 1)
                                : fgetxattr(entry.fd, kAttributeName, text, sizeof text - 1);
    if (length > 0) return std::string(text, static_cast<size_t>(length));
    if (length < 0 && NoUserAttributes(errno)) {
        std::ifstream in(SideFile(info));
        std::string stored;
        std::getline(in, stored);
        return stored;
    }
    return {};
}

}  // namespace

DWORD ReadAttributes(EntryRef entry, const struct stat& info) {
    // Only files and folders hold attributes; links and special files are never asked.
    const bool holds = S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
    std::string stored = holds ? ReadStored(entry, info) : std::string();
    DWORD attributes = stored.empty() ? (S_ISDIR(info.st_mode) ? 0 : FILE_ATTRIBUTE_ARCHIVE)
                                      : static_cast<DWORD>(std::strtoul(stored.c_str(), nullptr, 10)) & kStorableAttributes;
    if (S_ISDIR(info.st_mode)) return attributes | FILE_ATTRIBUTE_DIRECTORY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool WriteAttributes(EntryRef entry, const struct stat& info, DWORD attributes) {
    std::string text = std::to_string(attributes & kStorableAttributes);
    int result = entry.name ? lsetxattr(ThroughFolder(entry.fd, entry.name).c_str(), kAttributeName, text.data(), text.size(), 0)
                            : fsetxattr(entry.fd, kAttributeName, text.data(), text.size(), 0);
    if (result == 0) return true;
    if (!NoUserAttributes(errno)) return false;
    std::string side = SideFile(info);
    ::mkdir((RootFolder() + "/locks/attributes").c_str(), 0755);
    std::string temporary = side + ".new" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text << "\n";
        if (!out) return false;
    }
    return ::rename(temporary.c_str(), side.c_str()) == 0;
}

void ForgetAttributes(const struct stat& info) {
    ::unlink(SideFile(info).c_str());
}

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
    if (!WriteAttributes({resolved.Folder(), resolved.Name()}, resolved.info, attributes)) {
        return FailWith(WindowsErrorFromErrno(errno), FALSE);
    }
    return TRUE;
}

}  // extern "C"
