// The host files of a hive and the few host file operations its store makes on them.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "files/file_descriptor.h"
#include "registry/registry_store.h"

namespace tavl::platform::registry {

// The host files of one hive, all derived from the REGEDIT4 file's path.
struct HiveFiles {
    std::string base;     // the REGEDIT4 text, for example <root>/registry/HKLM.reg
    std::string log;      // the change log beside it (HKLM.log)
    std::string newBase;  // where a new text is written before it is renamed over base (HKLM.reg.new)
    std::string newLog;   // the same for a new log (HKLM.log.new)
    std::string lock;     // the lock file of the hive's writers, <root>/locks/registry-HKLM.lock
};

// The REGEDIT4 file of a hive below the machine root: the one place that chooses which file a
// predefined key maps to.
std::string HiveBaseFile(const std::string& root, Hive hive);
HiveFiles HiveFilesOf(const std::string& root, const std::string& baseFile);

// What identifies one written version of a file.
struct FileIdentity {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileIdentity& other) const;
    // The same file (device and inode), whatever its content.
    bool SameFile(const FileIdentity& other) const;
};

FileIdentity StatFile(const std::string& path);
FileIdentity IdentityOf(int fd);
UniqueFd OpenForReading(const std::string& path);
// The bytes of an open file from offset to its end; false on a read error.
bool ReadFrom(int fd, uint64_t offset, std::string& bytes);

// Writes bytes into temporary (created or truncated, with its folder when missing), gives it a
// modification time later than previous's, and renames it over target, so readers see the old file
// or the new one. written is the new file's identity.
bool ReplaceFile(const std::string& temporary, const std::string& target, const std::string& bytes,
                 const FileIdentity& previous, FileIdentity& written);
// Writes bytes at offset of the existing file at path; written is its identity afterwards.
bool WriteAt(const std::string& path, uint64_t offset, const std::string& bytes, FileIdentity& written);

}  // namespace tavl::platform::registry
