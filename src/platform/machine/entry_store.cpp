// Values kept beside each file and folder: user extended attributes, or side files by device and
// inode where the host file system has no user extended attributes.
#include "machine/entry_store.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "machine/file_paths.h"
#include "machine/machine_state.h"

namespace tavl::platform {
namespace {

constexpr EntryValueKind kAllKinds[] = {kAttributesValue, kSecurityValue};

bool NoUserAttributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

std::string SideFolder(const EntryValueKind& kind) { return RootFolder() + "/locks/" + kind.sideFolder; }

std::string SideFile(const EntryValueKind& kind, const struct stat& info) {
    return SideFolder(kind) + "/" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino);
}

// At most maxBytes + 1 bytes of the side file (so that a longer one reads as too long).
std::string ReadSideFile(const std::string& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    std::string value;
    char block[4096];
    while (value.size() <= maxBytes && in.read(block, sizeof block).gcount() > 0) {
        value.append(block, static_cast<size_t>(in.gcount()));
    }
    if (value.size() > maxBytes + 1) value.resize(maxBytes + 1);
    return value;
}

// Symbolic links are never read through: lgetxattr reads the link itself.
ssize_t ReadAttributeInto(const EntryValueKind& kind, EntryRef entry, char* buffer, size_t size) {
    return entry.name ? lgetxattr(ThroughFolder(entry.fd, entry.name).c_str(), kind.attribute, buffer, size)
                      : fgetxattr(entry.fd, kind.attribute, buffer, size);
}

bool DescribeEntry(EntryRef entry, struct stat& info) {
    return entry.name ? fstatat(entry.fd, entry.name, &info, AT_SYMLINK_NOFOLLOW) == 0 : fstat(entry.fd, &info) == 0;
}

}  // namespace

std::string ReadEntryValue(const EntryValueKind& kind, EntryRef entry, const struct stat* info, size_t maxBytes) {
    // Values are small: one read into a small buffer, a second of the exact size for a larger one.
    char small[256];
    ssize_t length = ReadAttributeInto(kind, entry, small, std::min(sizeof small, maxBytes + 1));
    if (length > 0) return std::string(small, static_cast<size_t>(length));
    if (length < 0 && errno == ERANGE) {
        const ssize_t needed = ReadAttributeInto(kind, entry, nullptr, 0);
        if (needed < 0) return {};
        std::string value(std::min(static_cast<size_t>(needed), maxBytes + 1), '\0');
        length = ReadAttributeInto(kind, entry, value.data(), value.size());
        if (length >= 0) value.resize(static_cast<size_t>(length));
        if (length < 0 && errno != ERANGE) return {};
        return value;  // a value longer than maxBytes reads as maxBytes + 1 bytes, which no reader accepts
    }
    if (length < 0 && NoUserAttributes(errno)) {
        struct stat described {};
        if (!info && !DescribeEntry(entry, described)) return {};
        return ReadSideFile(SideFile(kind, info ? *info : described), maxBytes);
    }
    return {};
}

bool WriteEntryValue(const EntryValueKind& kind, EntryRef entry, const struct stat& info, const std::string& value) {
    const int result = entry.name
                           ? lsetxattr(ThroughFolder(entry.fd, entry.name).c_str(), kind.attribute, value.data(), value.size(), 0)
                           : fsetxattr(entry.fd, kind.attribute, value.data(), value.size(), 0);
    if (result == 0) return true;
    if (!NoUserAttributes(errno)) return false;
    const std::string side = SideFile(kind, info);
    ::mkdir((RootFolder() + "/locks").c_str(), 0755);
    ::mkdir(SideFolder(kind).c_str(), 0755);
    const std::string temporary = side + ".new" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(value.data(), static_cast<std::streamsize>(value.size()));
        if (!out) return false;
    }
    return ::rename(temporary.c_str(), side.c_str()) == 0;
}

void ForgetEntryValues(const struct stat& info) {
    for (const EntryValueKind& kind : kAllKinds) ::unlink(SideFile(kind, info).c_str());
}

}  // namespace tavl::platform
