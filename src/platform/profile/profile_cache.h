// What a process keeps of the INI files it used: each file's parsed copy with the identity of the
// file version it was parsed from, so that a call on an unchanged file neither reads nor parses it
// again and a change by any process (a new inode, size, modification or change time) is seen at the
// next call; and, for each Windows path a caller named, the host file it resolved to and the access
// decision made for it, so that a read of an unchanged file costs one stat of the host file.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <string>

#include "files/file_descriptor.h"
#include "machine/file_paths.h"
#include "platform/base/win_types.h"
#include "platform/machine/machine_control.h"
#include "profile/profile_document.h"
#include "security/security_generation.h"

namespace tavl::platform::profile {

// What tells one version of a host file from another.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileIdentity& other) const;
};
FileIdentity IdentityOf(const struct stat& info);
bool SameTime(const timespec& a, const timespec& b);
// a < b for two file times.
bool TimeBefore(const timespec& a, const timespec& b);

// One INI file's parsed copy. Its mutex is held while the copy is used or changed.
struct CachedProfile {
    std::mutex lock;
    // The copy is that of the file version with this identity, decoded in this code page. A copy
    // is trusted only when the version was older than the clock when it was read (a change later
    // gets a later time, see profile_file.cpp) or when this process wrote it.
    bool valid = false;
    bool trusted = false;
    FileIdentity identity;
    UINT codePage = 0;
    ProfileDocument document;
    // The machine-wide lock of the file (a file under the machine's locks folder) and the record
    // of an unfinished write beside it, kept open; opened again in a child process, which must not
    // share the parent's lock.
    std::string lockPath;
    UniqueFd lockFd;
    UniqueFd undoFd;
    unsigned forkCount = 0;
    bool leftoversChecked = false;  // a temporary file a killed writer left was looked for
    bool keepsBytes = false;        // this process wrote the file: its copy keeps the bytes
    // A descriptor of the file, through which others' share modes are checked without a new open
    // (it holds no share claim itself), and the file it is open on.
    UniqueFd fileFd;
    dev_t fileDevice = 0;
    ino_t fileInode = 0;
};

// The entry of a file named by its lock path, created empty when missing. At most a few dozen
// files are kept; entries no caller holds are dropped to make room.
std::shared_ptr<CachedProfile> CachedProfileOf(const std::string& lockPath);

// How often this process was forked into the one running (0 in a process that was not forked).
unsigned ForkCount();

// A Windows path as a caller named it, with what it resolved to and was allowed.
struct ProfileName {
    std::string hostPath;      // the host file's path, for the stat that checks it is unchanged
    dev_t device = 0;          // the host file resolved to
    ino_t inode = 0;
    std::shared_ptr<CachedProfile> entry;
    // Reading was allowed to this user under this security generation while the file had this
    // change time (a change of its security changes it).
    SecurityGeneration generation;
    machine::User user;
    timespec changed{};
};

// The remembered resolution of a Windows path (exactly as named), or null.
std::shared_ptr<const ProfileName> FindProfileName(std::u16string_view windowsPath);
void RememberProfileName(std::u16string_view windowsPath, std::shared_ptr<const ProfileName> name);

}  // namespace tavl::platform::profile
