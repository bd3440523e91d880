// Host files of the hives: where they are, their identities, reads, appends and replacements.
#include "registry/registry_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "machine/host_file_io.h"
#include "registry/user_hive.h"

namespace tavl::platform::registry {
namespace {

// Names the files that belong to a hive and does the reading, writing and replacing on them.
// HiveBaseFile gives the .reg path, from which HiveFilesOf derives the log, temporary and lock
// paths. The writing functions hand back the FileIdentity of what they wrote, which can be
// compared with a later StatFile to notice a change. ReplaceFile takes the previous identity so
// that the new file's time is always later.
struct HiveFileName {
    Hive hive;
    const char* stem;  // <stem>.reg below <root>/registry
};

constexpr HiveFileName kHiveFileNames[] = {
    {Hive::LocalMachine, "HKLM"},
    {Hive::CurrentUser, "HKCU"},
};

std::string StemOf(const std::string& path, const char* extension) {
    size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string suffix = extension;
    // The strict comparison keeps a name that consists of the extension alone. An empty extension
    // cuts nothing and yields the full file name, which HiveFilesOf relies on.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.resize(name.size() - suffix.size());
    }
    return name;
}

FileIdentity IdentityOfStat(const struct stat& info) {
    return FileIdentity{true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

// A modification time later than the previous version's, so that readers in other processes see
// a change even when the clock has not moved and the new file reuses the old inode number.
timespec NextModificationTime(const FileIdentity& previous) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (!previous.present) return now;
    const timespec& last = previous.modified;
    if (now.tv_sec > last.tv_sec || (now.tv_sec == last.tv_sec && now.tv_nsec > last.tv_nsec)) return now;
    // One nanosecond past the last version, carrying into the seconds: 100 s and 999999999 ns
    // become 101 s and 0 ns.
    timespec next = last;
    if (++next.tv_nsec >= 1000000000L) {
        next.tv_nsec = 0;
        ++next.tv_sec;
    }
    return next;
}

UniqueFd CreateTruncated(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    // Only a missing folder is worth a second try. The mkdir makes one level, and its result is
    // not needed because the open after it reports success or failure.
    if (fd.Valid() || errno != ENOENT) return fd;
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) ::mkdir(path.substr(0, slash).c_str(), 0755);
    return UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

}  // namespace

std::string HiveBaseFile(const std::string& root, Hive hive) {
    // Every emulated user has a hive of their own; its lock and log follow from its name.
    if (hive == Hive::CurrentUser) return root + "/registry/" + CurrentUserHiveStem() + ".reg";
    for (const HiveFileName& entry : kHiveFileNames) {
        if (entry.hive == hive) return root + "/registry/" + entry.stem + ".reg";
    }
    return {};
}

HiveFiles HiveFilesOf(const std::string& root, const std::string& baseFile) {
    std::string stem = StemOf(baseFile, ".reg");
    // Removing the full file name leaves the folder with its slash. For root "/m" and
    // "/m/registry/HKLM.reg" the log is "/m/registry/HKLM.log" and the lock
    // "/m/locks/registry-HKLM.lock".
    std::string folder = baseFile.substr(0, baseFile.size() - StemOf(baseFile, "").size());
    std::string log = folder + stem + ".log";
    return HiveFiles{baseFile, log, baseFile + ".new", log + ".new", root + "/locks/registry-" + stem + ".lock"};
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    return present == other.present && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

// Leaves out size and time, so a file that was only appended to is still the same file. Two absent
// files are not.
bool FileIdentity::SameFile(const FileIdentity& other) const {
    return present && other.present && device == other.device && inode == other.inode;
}

FileIdentity StatFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? IdentityOfStat(info) : FileIdentity{};
}

FileIdentity IdentityOf(int fd) {
    struct stat info {};
    return fd >= 0 && ::fstat(fd, &info) == 0 ? IdentityOfStat(info) : FileIdentity{};
}

UniqueFd OpenForReading(const std::string& path) {
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

bool ReadFrom(int fd, uint64_t offset, std::string& bytes) {
    bytes.clear();
    // Moves the descriptor's position, so users of one descriptor must not read through it at the
    // same time.
    return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0 && ReadAllBytes(fd, bytes);
}

// The bytes go to a temporary file that is then renamed over the target, so whoever opens the
// target gets the old content or the new, never a part.
bool ReplaceFile(const std::string& temporary, const std::string& target, const std::string& bytes,
                 const FileIdentity& previous, FileIdentity& written) {
    UniqueFd fd = CreateTruncated(temporary);
    if (!fd.Valid()) return false;
    timespec times[2] = {{0, UTIME_OMIT}, NextModificationTime(previous)};
    bool ok = WriteAllBytes(fd.Get(), bytes) && ::futimens(fd.Get(), times) == 0;
    // Taken after the time is set, so it carries that time; the rename keeps the inode and
    // modification time.
    written = IdentityOf(fd.Get());
    if (!ok || !written.present || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool WriteAt(const std::string& path, uint64_t offset, const std::string& bytes, FileIdentity& written) {
    // Neither creates nor truncates: a missing file is a failure, and bytes outside the written
    // range stay.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd.Valid()) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::pwrite(fd.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        // Some bytes may already be in the file on failure; written is filled in only after all of
        // them are.
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    written = IdentityOf(fd.Get());
    return written.present;
}

}  // namespace tavl::platform::registry
