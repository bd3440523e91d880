// Default security of the machine: drive roots, users' profiles, and inheritance for the rest.
#include "security_defaults.h"

#include <vector>

#include "machine_state.h"
#include "platform/advapi32.h"
#include "platform/wide_string.h"
#include "security_acl.h"
#include "security_inheritance.h"

namespace tavl::platform {
namespace {

constexpr ACCESS_MASK kReadAndExecute = 0x001200A9;  // FILE_GENERIC_READ | FILE_GENERIC_EXECUTE
constexpr ACCESS_MASK kAddEntries = 0x00000006;      // FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY
constexpr BYTE kInheritBoth = kObjectInheritAce | kContainerInheritAce;

enum class Trustee { Administrators, CreatorOwner, Everyone, ProfileUser };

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

// Folders of the profiles folders that belong to no user.
constexpr const char16_t* kSharedProfileNames[] = {u"All Users", u"Public", u"Default", u"Default User"};

const SidBytes& TrusteeSid(Trustee trustee, const SidBytes& profileUser) {
    switch (trustee) {
    case Trustee::Administrators: return AdministratorsSid();
    case Trustee::CreatorOwner: return CreatorOwnerSid();
    case Trustee::Everyone: return EveryoneSid();
    case Trustee::ProfileUser: return profileUser;
    }
    return EveryoneSid();
}

template <size_t N>
ObjectSecurity DefaultSecurity(const DefaultAce (&rows)[N], const SidBytes& owner) {
    std::vector<AceSpec> entries;
    for (const DefaultAce& row : rows) {
        entries.push_back({ACCESS_ALLOWED_ACE_TYPE, row.flags, row.mask, TrusteeSid(row.trustee, owner)});
    }
    return ObjectSecurity{owner, BuildAcl(entries)};
}

std::string ParentOf(const std::string& host) {
    const size_t slash = host.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : host.substr(0, slash);
}

std::string NameOf(const std::string& host) { return host.substr(host.rfind('/') + 1); }

bool IsDriveRoot(const std::string& host) { return ParentOf(host) == RootFolder() + "/drives"; }

// The user whose profile the folder at host is, when it is one: a folder directly inside C:\Users
// or C:\Documents and Settings (names compared without regard to case, as the paths map), other
// than the shared ones. Decided on the host path alone: checks run on every open.
std::optional<std::u16string> ProfileUserOf(const std::string& host) {
    const std::string parent = ParentOf(host);
    if (ParentOf(parent) != RootFolder() + "/drives/c") return std::nullopt;
    const std::u16string profiles = WideFromUtf8(NameOf(parent));
    if (!WideEqualsNoCase(profiles, u"Users") && !WideEqualsNoCase(profiles, u"Documents and Settings")) {
        return std::nullopt;
    }
    const std::u16string name = WideFromUtf8(NameOf(host));
    for (const char16_t* shared : kSharedProfileNames) {
        if (WideEqualsNoCase(name, shared)) return std::nullopt;
    }
    return name;
}

// The machine's own default for an entry, when it has one.
std::optional<ObjectSecurity> MachineDefault(const std::string& host, bool isFolder) {
    if (IsDriveRoot(host)) return DefaultSecurity(kDriveRootAces, AdministratorsSid());
    if (!isFolder) return std::nullopt;
    if (const std::optional<std::u16string> user = ProfileUserOf(host)) {
        return DefaultSecurity(kProfileAces, UserSid(*user));
    }
    return std::nullopt;
}

bool IsInsideDrives(const std::string& host) {
    const std::string drives = RootFolder() + "/drives/";
    return host.size() > drives.size() && host.compare(0, drives.size(), drives) == 0;
}

}  // namespace

std::optional<ObjectSecurity> EffectiveSecurity(const std::string& host, int fd) {
    // Walk up to the nearest entry with its own security, then inherit down again (iterative, so
    // that deep folder trees cost no stack).
    std::vector<bool> folders;  // the entries without their own security, innermost first
    std::optional<ObjectSecurity> base;
    std::string current = host;
    struct stat info {};
    if (fd >= 0 ? fstat(fd, &info) != 0 : lstat(host.c_str(), &info) != 0) return std::nullopt;
    // Only the entry itself needs describing: what holds it is a folder (one that vanished
    // meanwhile simply has nothing stored).
    for (int descriptor = fd; !base; descriptor = -1) {
        const bool isEntry = current == host;
        const bool isFolder = !isEntry || S_ISDIR(info.st_mode);
        base = ReadStoredSecurity(current, descriptor, isEntry ? &info : nullptr);
        if (!base) base = MachineDefault(current, isFolder);
        if (!base && !IsInsideDrives(ParentOf(current))) base = DefaultSecurity(kDriveRootAces, AdministratorsSid());
        if (base) break;
        folders.push_back(isFolder);
        current = ParentOf(current);
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const SidBytes owner = base->owner;
        base = InheritSecurity(*base, *it, owner);
    }
    return base;
}

ObjectSecurity NewObjectSecurity(const std::string& host, bool isFolder, const SidBytes& owner) {
    if (isFolder) {
        if (const std::optional<std::u16string> user = ProfileUserOf(host)) {
            return DefaultSecurity(kProfileAces, UserSid(*user));
        }
    }
    const std::optional<ObjectSecurity> folder = EffectiveSecurity(ParentOf(host));
    return InheritSecurity(folder.value_or(DefaultSecurity(kDriveRootAces, AdministratorsSid())), isFolder, owner);
}

}  // namespace tavl::platform
