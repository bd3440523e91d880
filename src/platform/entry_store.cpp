// Values kept beside each file and folder: user extended attributes, or side files by device and
// inode where the host file system has no user extended attributes.
#include "entry_store.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "machine_state.h"

namespace tavl::platform {
namespace {

constexpr EntryValueKind kAllKinds[] = {kAttributesValue, kSecurityValue};

bool NoUserAttributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

std::string SideFolder(const EntryValueKind& kind) { return RootFolder() + "/locks/" + kind.sideFolder; }

std::string SideFile(const EntryValueKind& kind, const struct stat& info) {
    return SideFolder(kind) + "/" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino);
}

std::string ReadSideFile(const std::string& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(maxBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return std::string(bytes.data(), static_cast<size_t>(in.gcount()));
}

}  // namespace

std::string ReadEntryValue(const EntryValueKind& kind, const std::string& host, int fd, const struct stat& info,
                           size_t maxBytes) {
    std::vector<char> value(maxBytes + 1);
    // Symbolic links are never read through: lgetxattr reads the link itself.
    const ssize_t length = fd >= 0 ? fgetxattr(fd, kind.attribute, value.data(), value.size())
                                   : lgetxattr(host.c_str(), kind.attribute, value.data(), value.size());
    if (length > 0) return std::string(value.data(), static_cast<size_t>(length));
    if (length < 0 && errno == ERANGE) return std::string(value.data(), value.size());
    if (length < 0 && NoUserAttributes(errno)) return ReadSideFile(SideFile(kind, info), maxBytes);
    return {};
}

bool WriteEntryValue(const EntryValueKind& kind, const std::string& host, int fd, const struct stat& info,
                     const std::string& value) {
    const int result = fd >= 0 ? fsetxattr(fd, kind.attribute, value.data(), value.size(), 0)
                               : lsetxattr(host.c_str(), kind.attribute, value.data(), value.size(), 0);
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
