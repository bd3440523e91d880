// The layer's own check of the emulated user's access to files and folders. Every emulated user
// runs as the same host account, so the layer keeps each entry's owner and DACL (security_stored.h)
// and checks them, for the calling thread's user, on open, create, delete, rename and security
// changes. Administrators may always change a DACL and take ownership; an owner may always read
// and change its entry's DACL, as on Windows.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "machine/file_paths.h"
#include "platform/machine/machine_control.h"
#include "security/security_stored.h"

namespace tavl::platform {

// Standard and file-specific rights, as Windows numbers them.
inline constexpr ACCESS_MASK kRightDeleteEntry = 0x00010000;  // DELETE
inline constexpr ACCESS_MASK kRightReadControl = 0x00020000;  // READ_CONTROL
inline constexpr ACCESS_MASK kRightWriteDac = 0x00040000;     // WRITE_DAC
inline constexpr ACCESS_MASK kRightWriteOwner = 0x00080000;   // WRITE_OWNER
inline constexpr ACCESS_MASK kRightListFolder = 0x0001;       // FILE_LIST_DIRECTORY (FILE_READ_DATA)
inline constexpr ACCESS_MASK kRightAddFile = 0x0002;          // FILE_ADD_FILE (FILE_WRITE_DATA)
inline constexpr ACCESS_MASK kRightAddFolder = 0x0004;        // FILE_ADD_SUBDIRECTORY (FILE_APPEND_DATA)
inline constexpr ACCESS_MASK kRightDeleteChild = 0x0040;      // FILE_DELETE_CHILD
inline constexpr GENERIC_MAPPING kFileGenericMapping = {0x00120089, 0x00120116, 0x001200A0, 0x001F01FF};

// The rights the security gives the user: what the DACL grants (everything without a DACL), plus
// READ_CONTROL and WRITE_DAC for its owner, plus READ_CONTROL, WRITE_DAC and WRITE_OWNER for an
// administrator.
ACCESS_MASK GrantedRights(const ObjectSecurity& security, const machine::User& user);

// Every check takes the resolved entry: the security is read through its open folder, and the
// folders above are reached as ".." of the folder below, never by a path looked up again.

// 0, or ERROR_ACCESS_DENIED when the calling thread's user lacks a right of desired (generic
// rights mapped as for files) on the existing entry. DELETE is also granted by FILE_DELETE_CHILD
// on the entry's folder; SYNCHRONIZE and FILE_READ_ATTRIBUTES are always granted. A missing entry
// passes: the caller reports it. openedEntry, when not -1, is a descriptor of the entry, through
// which its own security is read.
DWORD CheckObjectAccess(const ResolvedPath& path, ACCESS_MASK desired, int openedEntry = -1);
// 0, or ERROR_ACCESS_DENIED unless the existing entry is owned by BUILTIN\Administrators or the
// system and no standard user other than the calling thread's user may change it (write or append
// to it, change its DACL or take it over; a user SID other than the caller's counts as a standard
// user's): code the machine runs for every user (libraries) comes only from the administrators,
// never from a file a standard user made or may rewrite. openedEntry as for CheckObjectAccess.
DWORD CheckTrustedCodeFile(const ResolvedPath& path, int openedEntry = -1);
// 0, or ERROR_ACCESS_DENIED when the user may not add a file (a folder) named as path to its folder.
DWORD CheckCreateAccess(const ResolvedPath& path, bool isFolder);
// The check of CreateFileW: an existing entry against the access asked for (and writing, for a
// creation mode that truncates); a new file against its folder. Modes that fail on their own
// (CREATE_NEW on an existing entry, OPEN_EXISTING on a missing one) pass. openedEntry as for
// CheckObjectAccess.
DWORD CheckOpenAccess(const ResolvedPath& path, DWORD access, DWORD creation, int openedEntry = -1);
// The check of rewriting a whole file (an INI file): reading and writing it, or adding it to its
// folder when it does not exist yet.
DWORD CheckRewriteAccess(const ResolvedPath& path);

// Stores the security of the entry the calling thread's user has just created as path (fd, when
// not -1, an open descriptor of it); false with errno set on failure.
bool RecordCreatedObject(const ResolvedPath& path, int fd, bool isFolder);
// RecordCreatedObject for a new folder; on failure the folder is removed again and the Windows
// error returned.
DWORD RecordCreatedFolder(const ResolvedPath& path);

// Gives the new content about to be renamed over target (open as fd) what target has: its POSIX
// mode and its security, so that a rewrite never changes who may do what with the file; a target
// that does not exist yet gets the security of a new file and mode 0644. False with errno set.
bool PrepareReplacement(const ResolvedPath& target, int fd);

// The security side of MoveFileExW. Prepare checks that the user may remove the source from its
// folder (DELETE, or FILE_DELETE_CHILD on the folder), add it to the target's folder, and, when a
// file is replaced, delete that file; it then fixes the source's security where it goes: the moved
// entry keeps what it had, also over a replaced file. Undo puts the source back as it was when the
// move fails. Both act on the source through its resolved folder, which must
// outlive the object.
class ObjectMoveSecurity {
public:
    DWORD Prepare(const ResolvedPath& source, const ResolvedPath& target, bool isFolder, bool replaces);
    void Undo();

private:
    EntryRef source_{-1};
    std::optional<ObjectSecurity> previous_;
};

}  // namespace tavl::platform
