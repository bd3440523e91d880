// The process's parsed copies of INI files, each kept with the identity of the file version it was
// parsed from, so that a call on an unchanged file neither reads nor parses it again and a change
// by any process (a new inode, size, modification or change time) is seen at the next call.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/base/win_types.h"
#include "profile/profile_document.h"

namespace tavl::platform::profile {

enum class TextEncoding { Ansi, Utf16Le };

struct LoadedProfile {
    ProfileDocument document;
    TextEncoding encoding = TextEncoding::Ansi;
};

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
    LoadedProfile profile;
};

// The entry of a host file, created empty when missing. At most a few dozen files are kept; entries
// no caller holds are dropped to make room.
std::shared_ptr<CachedProfile> CachedProfileOf(const std::string& hostPath);

}  // namespace tavl::platform::profile
