// The machine's data-protection key: created once with random bytes, readable only by its owner.
#include "security/crypt_machine_key.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "machine/machine_state.h"
#include "platform/base/kernel32.h"

namespace tavl::platform {
namespace {

constexpr char kKeyFolder[] = "/keys";
constexpr char kKeyFile[] = "/machine.key";

DWORD ErrorFromErrno(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_ACCESS_DENIED;
    }
}

// Reads the whole key from an open descriptor after checking what the file is.
DWORD ReadKeyFile(int fd, MachineKey& key) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return ErrorFromErrno(errno);
    if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(kMachineKeyBytes) ||
        info.st_uid != geteuid() || (info.st_mode & 077) != 0) {
        return ERROR_ACCESS_DENIED;
    }
    size_t done = 0;
    while (done < key.size()) {
        const ssize_t got = read(fd, key.data() + done, key.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return ERROR_INVALID_DATA;
        done += static_cast<size_t>(got);
    }
    return ERROR_SUCCESS;
}

DWORD OpenAndReadKey(const std::string& path, MachineKey& key) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return ErrorFromErrno(errno);
    const DWORD result = ReadKeyFile(fd, key);
    close(fd);
    return result;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// What a host answers to O_TMPFILE when the file system cannot make unnamed files.
bool LacksUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Writes the new key into the open private file; true when it is all there.
bool WriteKey(int fd, MachineKey& fresh) {
    const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, fresh.data(), fresh.size()) && fsync(fd) == 0;
    sodium_memzero(fresh.data(), fresh.size());
    return written;
}

// Writes a new key to a private file and links it in under the key's name; a key that another
// process linked first wins, and is the one read back. The file is made unnamed, so a process killed
// before the link leaves nothing; where the host cannot make unnamed files, it is a temporary file
// named for the process, removed after the link.
DWORD CreateKey(const std::string& folder, const std::string& path, MachineKey& key) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return ErrorFromErrno(errno);
    MachineKey fresh{};
    randombytes_buf(fresh.data(), fresh.size());
    bool linked = false;
    if (const int fd = open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600); fd >= 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        linked = WriteKey(fd, fresh) &&
                 (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 || errno == EEXIST);
        close(fd);
    } else if (LacksUnnamedFiles(errno)) {
        const std::string temporary = folder + "/.machine.key." + std::to_string(getpid()) + "." +
                                      std::to_string(randombytes_random());
        const int named = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (named < 0) return ErrorFromErrno(errno);
        linked = WriteKey(named, fresh) && (link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
        close(named);
        unlink(temporary.c_str());
    } else {
        sodium_memzero(fresh.data(), fresh.size());
        return ErrorFromErrno(errno);
    }
    if (!linked) return ERROR_ACCESS_DENIED;
    return OpenAndReadKey(path, key);
}

}  // namespace

std::string MachineKeyPath() {
    const std::string root = RootFolder();
    return root.empty() ? std::string() : root + kKeyFolder + kKeyFile;
}

DWORD LoadMachineKey(MachineKey& key) {
    const std::string root = RootFolder();
    if (root.empty()) return ERROR_PATH_NOT_FOUND;
    if (sodium_init() < 0) return ERROR_NOT_ENOUGH_MEMORY;
    const std::string path = MachineKeyPath();
    const DWORD result = OpenAndReadKey(path, key);
    if (result != ERROR_FILE_NOT_FOUND) return result;
    return CreateKey(root + kKeyFolder, path, key);
}

}  // namespace tavl::platform
