// The one resolver of Windows paths: every call that takes a Windows path turns it into an open
// host folder and the entry's host name in it, and then acts relative to that folder, so that what
// was checked is what is used.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "machine/drive_folders.h"
#include "files/file_descriptor.h"
#include "machine/host_file_io.h"
#include "platform/base/win_types.h"

namespace tavl::platform {

// Whether a symbolic link standing as the path's last component is followed (to where it leads
// inside the machine's drives) or taken as the entry itself. Links in the folders above are always
// followed, and never out of the drives.
enum class FinalLink { Follow, Keep };

// Whether the caller may create the entry. When it may and the entry is missing, the resolver takes
// the machine's name lock and looks for another spelling again under it; the lock is held as long
// as the ResolvedPath lives, so that two processes creating "t.ini" and "T.INI" make one file.
enum class Creation { No, May };

// Whether the entry's description must be taken now, or may be the one an earlier call took of the
// same regular file in a kept folder (FileMemo::MayUse: for callers that open the entry and describe
// what they opened themselves; the entry may then be gone).
enum class FileMemo { Fresh, MayUse };

struct ResolvedPath {
    std::u16string windows;     // normalised: "C:\dir\name" (or "C:\" for a drive root)
    std::u16string folded;      // windows folded (WideFoldCase), for keys compared without regard to case
    SharedFd folder;            // O_PATH descriptor of the host folder holding the entry
    std::string name;           // the entry's host name in folder: its existing spelling, else the given one
    std::string relative;       // host path below <root>/drives ("c/dir/name"), for messages and path-only host calls
    bool isDriveRoot = false;   // a drive root is the entry "c" of the drives folder
    bool exists = false;
    struct stat info {};        // lstat description of the entry when it exists
    std::unique_ptr<ExclusiveFileLock> nameLock;  // held while a missing entry may be created
    bool infoRemembered = false;  // info is an earlier description of the regular file the name led to
    std::u16string keptFolder;    // the folded Windows folder when the entry's folder is kept open
    std::string givenName;        // the host name as given, under which the kept folder remembers files

    int Folder() const { return folder ? folder->Get() : -1; }
    const char* Name() const { return name.c_str(); }
};

// Resolves a full Windows path whose folder exists; 0 or the Windows error: ERROR_PATH_NOT_FOUND for
// a null, relative or unmappable path or a missing folder, ERROR_INVALID_NAME for characters
// Windows refuses in names or a device name (CON, NUL, COM1, ...), ERROR_ACCESS_DENIED when a
// symbolic link leads out of the machine's drives.
DWORD ResolvePath(LPCWSTR path, ResolvedPath& resolved, FinalLink link = FinalLink::Keep,
                  Creation creation = Creation::No, FileMemo memo = FileMemo::Fresh);

// The machine's lock on replacing named files. A rename that puts a file in the place of another
// holds it shared for the rename itself; an open that keeps finding the file it opened replaced
// holds it alone for its last look-ups, and then finds the file the name holds, as a Windows open
// does, for which a replacement is one step. Held where the machine has no lock folder too, without
// effect then.
class ReplacementsHeld : public FileLock {
public:
    explicit ReplacementsHeld(LockMode mode);
};

// Remembers that the resolved name led to the regular file described by info (just opened through
// it), so that the next resolution with FileMemo::MayUse needs no look at the entry while its
// folder stays kept and nothing is made or moved into it; or forgets it.
void RememberOpenedFile(const ResolvedPath& resolved, const struct stat& info);
void ForgetOpenedFile(const ResolvedPath& resolved);

// Opens the resolved entry, which must be a regular file, with the open flags given (O_NOFOLLOW,
// O_NONBLOCK and O_CLOEXEC added: no link is followed and no special file is waited on); 0 with
// the descriptor and its description, ERROR_FILE_NOT_FOUND when missing, ERROR_ACCESS_DENIED for
// a folder, link or special file, or the error of the host.
DWORD OpenRegularFile(const ResolvedPath& resolved, int flags, UniqueFd& fd, struct stat& info);

// Looks the entry up again in its folder (after the caller changed it, or to refresh info).
void RefreshEntry(ResolvedPath& resolved);

// The host path of a resolved entry, for the few host calls that take nothing but a path (dlopen).
std::string HostPathOf(const ResolvedPath& resolved);

// The host path a Windows path stands for, folders still missing taken as named; empty for paths
// the resolver refuses. For tests and tools that prepare or inspect a machine from the host.
std::string HostPathForTools(const std::u16string& windowsPath);

// A path naming the entry through its open folder ("/proc/self/fd/N/name"), for host calls that
// take a path but must not walk it again (extended attributes of an entry by name).
std::string ThroughFolder(int folder, const std::string& name);

}  // namespace tavl::platform
