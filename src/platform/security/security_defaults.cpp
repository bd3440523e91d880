// Default security of the machine: drive roots, users' profiles, and inheritance for the rest.
#include "security/security_defaults.h"

#include <fcntl.h>
#include <strings.h>

#include <cstring>
#include <iterator>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/security/advapi32.h"
#include "platform/base/wide_string.h"
#include "security/security_acl.h"
#include "security/security_generation.h"
#include "security/security_inheritance.h"

namespace tavl::platform {
namespace {

constexpr ACCESS_MASK kReadAndExecute = 0x001200A9;  // FILE_GENERIC_READ | FILE_GENERIC_EXECUTE
constexpr ACCESS_MASK kAddEntries = 0x00000006;      // FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY
constexpr ACCESS_MASK kTraverse = 0x00000020;        // FILE_TRAVERSE

enum class Trustee { Administrators, System, CreatorOwner, Everyone, ProfileUser };

struct DefaultAce {
    Trustee trustee;
    ACCESS_MASK mask;
    BYTE flags;
};

// A drive root: the administrators own it; everyone reads and runs what is there and may add
// files and folders, which their creators own and control; nobody else changes them.
constexpr DefaultAce kDriveRootAces[] = {
    {Trustee::Administrators, FILE_ALL_ACCESS, kInheritBoth},
    {Trustee::CreatorOwner, FILE_ALL_ACCESS, kInheritBoth | kInheritOnlyAce},
    {Trustee::Everyone, kReadAndExecute, kInheritBoth},
    {Trustee::Everyone, kAddEntries, kContainerInheritAce},
};

// A user's profile folder: owned by its user, open to that user and the administrators only.
constexpr DefaultAce kProfileAces[] = {
    {Trustee::ProfileUser, FILE_ALL_ACCESS, kInheritBoth},
    {Trustee::Administrators, FILE_ALL_ACCESS, kInheritBoth},
};

// The folders of the system (C:\WINDOWS and everything the machine makes inside it for the system,
// the printer-driver folders included): the administrators and the system change them; users read
// and run what is there (Windows grants that to BUILTIN\Users; the machine's tokens hold Everyone,
// which every user is in). What an administrator adds belongs to its creator.
constexpr DefaultAce kSystemFolderAces[] = {
    {Trustee::Administrators, FILE_ALL_ACCESS, kInheritBoth},
    {Trustee::System, FILE_ALL_ACCESS, kInheritBoth},
    {Trustee::CreatorOwner, FILE_ALL_ACCESS, kInheritBoth | kInheritOnlyAce},
    {Trustee::Everyone, kReadAndExecute, kInheritBoth},
};

// The spool folder (C:\WINDOWS\system32\spool\PRINTERS), as Windows' default: the administrators
// and the system have full control, a file's creator controls it; users have no entry, so nobody
// lists the jobs there or opens another's. The spooler writes each job for its client and gives the
// client the reading of it.
constexpr DefaultAce kSpoolFolderAces[] = {
    {Trustee::Administrators, FILE_ALL_ACCESS, kInheritBoth},
    {Trustee::System, FILE_ALL_ACCESS, kInheritBoth},
    {Trustee::CreatorOwner, FILE_ALL_ACCESS, kInheritBoth | kInheritOnlyAce},
};

// C:\WINDOWS\Temp and C:\ProgramData: as the system folders, and users may add files and folders,
// which belong to them (CREATOR OWNER) and which other users only read.
constexpr DefaultAce kSharedWorkFolderAces[] = {
    {Trustee::Administrators, FILE_ALL_ACCESS, kInheritBoth},
    {Trustee::System, FILE_ALL_ACCESS, kInheritBoth},
    {Trustee::CreatorOwner, FILE_ALL_ACCESS, kInheritBoth | kInheritOnlyAce},
    {Trustee::Everyone, kReadAndExecute, kInheritBoth},
    {Trustee::Everyone, kAddEntries | kTraverse, kContainerInheritAce},
};

// The profiles folder: users see the profiles there; only administrators add one.
constexpr DefaultAce kProfilesFolderAces[] = {
    {Trustee::Administrators, FILE_ALL_ACCESS, kInheritBoth},
    {Trustee::System, FILE_ALL_ACCESS, kInheritBoth},
    {Trustee::Everyone, kReadAndExecute, kInheritBoth},
};

// The folders the machine makes, by their host path below drives/ (compared without regard to
// case, as paths map), with the security Windows gives them. They are no user's: administrators own
// them. Folders below them without their own row inherit.
struct MachineFolder {
    const char* relative;
    const DefaultAce* aces;
    size_t count;
};
template <size_t N>
constexpr MachineFolder Folder(const char* relative, const DefaultAce (&aces)[N]) {
    return {relative, aces, N};
}
constexpr MachineFolder kMachineFolders[] = {
    Folder("c/WINDOWS", kSystemFolderAces),
    Folder("c/WINDOWS/system32", kSystemFolderAces),
    Folder("c/WINDOWS/system32/spool", kSystemFolderAces),
    Folder("c/WINDOWS/system32/spool/drivers", kSystemFolderAces),
    Folder("c/WINDOWS/system32/spool/drivers/w32x86", kSystemFolderAces),
    Folder("c/WINDOWS/system32/spool/drivers/w32x86/3", kSystemFolderAces),
    Folder("c/WINDOWS/system32/spool/PRINTERS", kSpoolFolderAces),
    Folder("c/WINDOWS/temp", kSharedWorkFolderAces),
    Folder("c/ProgramData", kSharedWorkFolderAces),
    Folder("c/Users", kProfilesFolderAces),
    Folder("c/Documents and Settings", kProfilesFolderAces),
};

// Folders of the profiles folders that belong to no user.
constexpr const char16_t* kSharedProfileNames[] = {u"All Users", u"Public", u"Default", u"Default User"};

const SidBytes& TrusteeSid(Trustee trustee, const SidBytes& profileUser) {
    switch (trustee) {
    case Trustee::Administrators: return AdministratorsSid();
    case Trustee::System: return SystemSid();
    case Trustee::CreatorOwner: return CreatorOwnerSid();
    case Trustee::Everyone: return EveryoneSid();
    case Trustee::ProfileUser: return profileUser;
    }
    return EveryoneSid();
}

ObjectSecurity DefaultSecurity(const DefaultAce* rows, size_t count, const SidBytes& owner) {
    std::vector<AceSpec> entries;
    for (const DefaultAce& row : std::span(rows, count)) {
        entries.push_back({ACCESS_ALLOWED_ACE_TYPE, row.flags, row.mask, TrusteeSid(row.trustee, owner)});
    }
    return ObjectSecurity{owner, BuildAcl(entries)};
}

template <size_t N>
ObjectSecurity DefaultSecurity(const DefaultAce (&rows)[N], const SidBytes& owner) {
    return DefaultSecurity(rows, N, owner);
}

ObjectSecurity DriveRootSecurity() { return DefaultSecurity(kDriveRootAces, AdministratorsSid()); }

// Host paths below the drives folder: "c" is drive C:'s root, "" the drives folder itself.
std::string ParentOf(const std::string& relative) {
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::string NameOf(const std::string& relative) { return relative.substr(relative.rfind('/') + 1); }

// The user whose profile the folder is, when it is one: a folder directly inside C:\Users or
// C:\Documents and Settings (names compared without regard to case, as the paths map), other than
// the shared ones. Decided on the path alone: checks run on every open.
std::optional<std::u16string> ProfileUserOf(const std::string& relative) {
    const std::string parent = ParentOf(relative);
    if (parent.empty() || ParentOf(parent) != "c") return std::nullopt;
    const std::u16string profiles = WideFromUtf8(NameOf(parent));
    if (!WideEqualsNoCase(profiles, u"Users") && !WideEqualsNoCase(profiles, u"Documents and Settings")) {
        return std::nullopt;
    }
    const std::u16string name = WideFromUtf8(NameOf(relative));
    for (const char16_t* shared : kSharedProfileNames) {
        if (WideEqualsNoCase(name, shared)) return std::nullopt;
    }
    return name;
}

// Whether the host path below drives/ is the row's: the machine made these folders with ASCII names,
// so an ASCII comparison without regard to case finds them in any spelling the resolver matches.
bool SameRelativePath(const std::string& relative, const char* row) { return strcasecmp(relative.c_str(), row) == 0; }

// The machine's own default for an entry, when it has one (the drives folder itself, which no
// call reaches, counts as a drive root).
std::optional<ObjectSecurity> MachineDefault(const std::string& relative, bool isFolder) {
    if (relative.find('/') == std::string::npos) return DriveRootSecurity();
    if (!isFolder) return std::nullopt;
    if (const std::optional<std::u16string> user = ProfileUserOf(relative)) {
        return DefaultSecurity(kProfileAces, UserSid(*user));
    }
    for (const MachineFolder& folder : kMachineFolders) {
        if (SameRelativePath(relative, folder.relative)) {
            return DefaultSecurity(folder.aces, folder.count, AdministratorsSid());
        }
    }
    return std::nullopt;
}

// The effective security of folders worked out so far, by their host path below the drives folder,
// each with the machine's security change count it was worked out under: an entry is used only
// while the count is unchanged. Bounded: when full it starts again.
class FolderSecurityMemo {
public:
    std::optional<ObjectSecurity> Find(const std::string& relative, const SecurityGeneration& generation) {
        if (!generation.Known()) return std::nullopt;
        std::lock_guard guard(lock_);
        const auto found = folders_.find(relative);
        if (found == folders_.end() || found->second.generation != generation) return std::nullopt;
        return found->second.security;
    }

    void Keep(const std::string& relative, const SecurityGeneration& generation, const ObjectSecurity& security) {
        if (!generation.Known()) return;
        std::lock_guard guard(lock_);
        if (folders_.size() >= kMaxFolders) folders_.clear();
        folders_.insert_or_assign(relative, Kept{generation, security});
    }

private:
    static constexpr size_t kMaxFolders = 4096;
    struct Kept {
        SecurityGeneration generation;
        ObjectSecurity security;
    };
    std::mutex lock_;
    std::unordered_map<std::string, Kept> folders_;
};

FolderSecurityMemo& FolderMemo() {
    static auto* memo = new FolderSecurityMemo;  // outlives every static destructor
    return *memo;
}

}  // namespace

std::optional<ObjectSecurity> EffectiveSecurity(EntryRef entry, const std::string& relative, const struct stat* known,
                                                int openedEntry) {
    struct stat info {};
    if (known) {
        info = *known;
    } else if (entry.name ? fstatat(entry.fd, entry.name, &info, AT_SYMLINK_NOFOLLOW) != 0 : fstat(entry.fd, &info) != 0) {
        return std::nullopt;
    }
    // Walk up to the nearest entry with its own security, then inherit down again (iterative, so
    // that deep folder trees cost no stack). Each step shortens relative, and a drive root always
    // has a default, so the walk ends there at the latest. The folders above are named from the
    // entry's open folder ("..", "../..", ...), so each step reads the real parent of the folder
    // the one before it read, without opening it.
    // The folders' outcomes are kept (FolderMemo) under the change count read before the walk, so an
    // outcome worked out while another process changed something is never used after the change.
    struct Level {
        bool isFolder;
        std::string relative;
    };
    std::vector<Level> levels;  // the entries without their own security, innermost first
    const SecurityGeneration generation = CurrentSecurityGeneration();
    std::optional<ObjectSecurity> base;
    std::string name = entry.name ? entry.name : ".";
    bool climbing = false;  // name is ".." of the entry's folder, or a parent of that
    std::string current = relative;
    // Only the entry itself needs describing: what holds it is a folder.
    for (bool isEntry = true;; isEntry = false) {
        const bool isFolder = !isEntry || S_ISDIR(info.st_mode);
        if (!isEntry && (base = FolderMemo().Find(current, generation))) break;
        const EntryRef level = isEntry && openedEntry >= 0 ? EntryRef{openedEntry} : EntryRef{entry.fd, name.c_str()};
        base = ReadStoredSecurity(level, isEntry ? &info : nullptr);
        if (!base) base = MachineDefault(current, isFolder);
        if (base) {
            if (!isEntry) FolderMemo().Keep(current, generation, *base);
            break;
        }
        levels.push_back({isFolder, current});
        current = ParentOf(current);
        if (climbing) {
            name += "/..";
        } else if (name == ".") {
            name = "..";
            climbing = true;
        } else {
            name = ".";
        }
    }
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        const SidBytes owner = base->owner;
        base = InheritSecurity(*base, it->isFolder, owner);
        if (std::next(it) != levels.rend()) FolderMemo().Keep(it->relative, generation, *base);
    }
    return base;
}

std::optional<ObjectSecurity> EffectiveSecurity(const ResolvedPath& path, int openedEntry) {
    if (!path.exists) return std::nullopt;
    return EffectiveSecurity({path.Folder(), path.Name()}, path.relative, &path.info, openedEntry);
}

std::optional<ObjectSecurity> EffectiveFolderSecurity(const ResolvedPath& path) {
    return EffectiveSecurity({path.Folder(), "."}, ParentOf(path.relative));
}

ObjectSecurity NewObjectSecurity(const ResolvedPath& path, bool isFolder, const SidBytes& owner) {
    if (isFolder) {
        if (const std::optional<std::u16string> user = ProfileUserOf(path.relative)) {
            return DefaultSecurity(kProfileAces, UserSid(*user));
        }
    }
    const std::optional<ObjectSecurity> above = EffectiveFolderSecurity(path);
    return InheritSecurity(above.value_or(DriveRootSecurity()), isFolder, owner);
}

}  // namespace tavl::platform
