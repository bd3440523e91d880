// Identity and security: SIDs, ACLs, descriptors, tokens and impersonation, AccessCheck and the
// POSIX form SetFileSecurityW gives files and folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/security/advapi32.h"
#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// Read maps to bit 1, write to bit 2, execute to nothing and all to 3, so the access tests can
// work with small masks: an entry with GENERIC_READ counts as 1 and one with GENERIC_ALL as 3.
constexpr GENERIC_MAPPING kSystemMapping = {1, 2, 0, 3};

// A SID from AllocateAndInitializeSid, freed with FreeSid.
class Sid {
public:
    // The count is taken before the vector is padded, because AllocateAndInitializeSid takes eight
    // sub-authority arguments whatever the SID's length. For {32, 544} the count is 2 and six
    // zeros fill the arguments it ignores. Counting after the resize would make an eight-part SID
    // of everything.
    Sid(SID_IDENTIFIER_AUTHORITY authority, std::vector<DWORD> parts) {
        const BYTE count = static_cast<BYTE>(parts.size());
        parts.resize(8);
        EXPECT_TRUE(AllocateAndInitializeSid(&authority, count, parts[0], parts[1],
                                             parts[2], parts[3], parts[4], parts[5], parts[6], parts[7], &sid_));
    }
    ~Sid() { FreeSid(sid_); }
    // The destructor frees the SID, so a copy would free it twice. The factories below can still
    // return by value, since the result is built in place.
    Sid(const Sid&) = delete;
    Sid& operator=(const Sid&) = delete;
    // The pointer is borrowed: it is good while this object lives, so tests keep the Sid in a
    // local for as long as an Entry or a Descriptor refers to it.
    PSID Get() const { return sid_; }

    static Sid Administrators() {
        return Sid(SECURITY_NT_AUTHORITY, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS});
    }
    static Sid Everyone() { return Sid(SECURITY_WORLD_SID_AUTHORITY, {SECURITY_WORLD_RID}); }
    static Sid Users() { return Sid(SECURITY_NT_AUTHORITY, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS}); }

private:
    PSID sid_ = nullptr;
};

// An ACL with one allowed entry per (SID, mask, flags) and an absolute descriptor holding it.
struct Entry {
    // Not owned. The SID has to live until SetDacl has run, which copies it into the access list.
    PSID sid;
    DWORD mask;
    // The entry's inheritance flags; 0 means it applies to the object itself and is not passed on.
    DWORD flags = 0;
};

// The block is an absolute descriptor: it stores pointers to acl_'s buffer and to the caller's
// owner SID, not copies. Both must outlive any use of Get(), and the object should be handed on by
// reference.
class Descriptor {
public:
    // Leaves the descriptor without a DACL, which is a different state from the empty DACL that
    // SetDacl({}) gives: the first restricts nobody, the second grants nothing.
    Descriptor() { EXPECT_TRUE(InitializeSecurityDescriptor(block_, SECURITY_DESCRIPTOR_REVISION)); }
    // Builds the list afresh on each call. The 256 bytes are ample for these tests: after the
    // 8-byte header an Administrators entry takes 8 + 16 = 24 bytes, so ten would fit. A failed
    // ASSERT leaves this helper but not the test that called it.
    void SetDacl(const std::vector<Entry>& entries) {
        acl_.assign(256, 0);
        PACL acl = reinterpret_cast<PACL>(acl_.data());
        ASSERT_TRUE(InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION));
        for (const Entry& entry : entries) {
            ASSERT_TRUE(AddAccessAllowedAceEx(acl, ACL_REVISION, entry.flags, entry.mask, entry.sid));
        }
        // TRUE marks the DACL as present and FALSE as not defaulted; the descriptor keeps the
        // pointer into acl_.
        ASSERT_TRUE(SetSecurityDescriptorDacl(block_, TRUE, acl, FALSE));
    }
    // One SID serves as owner and primary group, because AccessCheck refuses a descriptor that
    // lacks them.
    void SetOwnerAndGroup(PSID sid) {
        EXPECT_TRUE(SetSecurityDescriptorOwner(block_, sid, FALSE));
        EXPECT_TRUE(SetSecurityDescriptorGroup(block_, sid, FALSE));
    }
    PSECURITY_DESCRIPTOR Get() { return block_; }

private:
    // Aligned to 8 because the absolute form holds pointers.
    alignas(8) BYTE block_[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
    std::vector<BYTE> acl_;
};

TEST(Sids, BinaryLayoutAndComparison) {
    Sid admins = Sid::Administrators();
    ASSERT_TRUE(IsValidSid(admins.Get()));
    // A SID is 8 bytes plus 4 for each sub-authority: 8 + 2 * 4 = 16 here, and 8 + 4 = 12 for
    // Everyone below.
    ASSERT_EQ(GetLengthSid(admins.Get()), 16u);
    // Revision 1, two sub-authorities, the authority 5 as six big-endian bytes, then 32 and 544 as
    // little-endian DWORDs; 544 is 0x220, hence 0x20, 2.
    const BYTE expected[16] = {1, 2, 0, 0, 0, 0, 0, 5, 0x20, 0, 0, 0, 0x20, 2, 0, 0};
    EXPECT_EQ(std::memcmp(admins.Get(), expected, sizeof(expected)), 0);
    Sid everyone = Sid::Everyone();
    EXPECT_EQ(GetLengthSid(everyone.Get()), 12u);

    // A second allocation, so equality has to come from the contents and not from the pointer.
    Sid adminsAgain = Sid::Administrators();
    EXPECT_TRUE(EqualSid(admins.Get(), adminsAgain.Get()));
    // EqualSid answers FALSE both for different SIDs and for an invalid one; the last error tells
    // them apart. The marker value proves that the call itself sets ERROR_SUCCESS for two valid,
    // different SIDs.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(EqualSid(admins.Get(), Sid::Users().Get()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    BYTE broken[16];
    std::memcpy(broken, expected, sizeof(broken));
    // Just the revision byte is changed, so the refusal can have no other cause.
    broken[0] = 2;
    EXPECT_FALSE(IsValidSid(broken));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(EqualSid(admins.Get(), broken));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SID));

    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID tooLong = nullptr;
    // Nine sub-authorities are more than the eight arguments can supply; the call must fail and
    // leave the output pointer null.
    EXPECT_FALSE(AllocateAndInitializeSid(&nt, 9, 1, 2, 3, 4, 5, 6, 7, 8, &tooLong));
    EXPECT_EQ(tooLong, nullptr);
}

TEST(Acls, EntriesAreLaidOutAndBoundedBySize) {
    Sid everyone = Sid::Everyone();
    alignas(4) BYTE block[64];
    // The filler makes a write beyond the list's declared 28 bytes visible: block[28] must still
    // be 0xcc at the end. The block itself is 64 bytes, so such a write would otherwise go
    // unnoticed.
    std::memset(block, 0xcc, sizeof(block));
    PACL acl = reinterpret_cast<PACL>(block);
    // Exactly room for the header and one entry holding a 12-byte SID.
    ASSERT_TRUE(InitializeAcl(acl, 8 + 8 + 12, ACL_REVISION));
    ASSERT_TRUE(AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS,
                                      everyone.Get()));
    EXPECT_EQ(acl->AclRevision, ACL_REVISION);
    EXPECT_EQ(acl->AclSize, 28);
    EXPECT_EQ(acl->AceCount, 1);
    ACCESS_ALLOWED_ACE ace;
    // The first entry follows the 8-byte ACL header. The structure covers the entry's header, its
    // mask and the first DWORD of the SID.
    std::memcpy(&ace, block + 8, sizeof(ace));
    EXPECT_EQ(ace.Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(ace.Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    // 4 bytes of header, 4 of mask and 12 of SID. The SID therefore starts at 8 + 8 = 16 in the
    // block and ends at 28, the list's size.
    EXPECT_EQ(ace.Header.AceSize, 20);
    EXPECT_EQ(ace.Mask, static_cast<DWORD>(FILE_ALL_ACCESS));
    EXPECT_EQ(std::memcmp(block + 16, everyone.Get(), 12), 0);
    EXPECT_EQ(block[28], 0xcc);

    SetLastError(0xdeadbeef);
    // The declared size is the limit, not the memory behind it: 36 bytes of the block are unused,
    // yet a second entry is refused and the count stays at 1.
    EXPECT_FALSE(AddAccessAllowedAce(acl, ACL_REVISION, 1, everyone.Get()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALLOTTED_SPACE_EXCEEDED));
    EXPECT_EQ(acl->AceCount, 1);

    // Size 7 is one byte short of the header, revisions 1 and 5 lie just outside the accepted 2 to
    // 4, and 0x10000 does not fit the 16-bit AclSize field.
    const struct {
        DWORD size;
        DWORD revision;
        DWORD error;
    } refused[] = {{7, ACL_REVISION, ERROR_INSUFFICIENT_BUFFER},
                   {64, 1, ERROR_INVALID_PARAMETER},
                   {64, 5, ERROR_INVALID_PARAMETER},
                   {0x10000, ACL_REVISION, ERROR_INVALID_PARAMETER}};
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << c.size << " rev " << c.revision);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(InitializeAcl(acl, c.size, c.revision));
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(Descriptors, PartsRoundTripAndMalformedDaclsAreInvalid) {
    Sid admins = Sid::Administrators();
    Descriptor descriptor;
    // Starts as TRUE so that the FALSE expected below must have been written by the call.
    BOOL present = TRUE;
    BOOL defaulted = TRUE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor.Get(), &present, &dacl, &defaulted));
    EXPECT_FALSE(present);

    descriptor.SetDacl({{admins.Get(), 3}});
    descriptor.SetOwnerAndGroup(admins.Get());
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor.Get(), &present, &dacl, &defaulted));
    EXPECT_TRUE(present);
    EXPECT_FALSE(defaulted);
    ASSERT_NE(dacl, nullptr);
    EXPECT_EQ(dacl->AceCount, 1);
    PSID owner = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorOwner(descriptor.Get(), &owner, &defaulted));
    // The same pointer comes back, not an equal SID elsewhere, because an absolute descriptor
    // refers to its parts.
    EXPECT_EQ(owner, admins.Get());
    EXPECT_TRUE(IsValidSecurityDescriptor(descriptor.Get()));

    // An entry count the ACL's size cannot hold.
    alignas(4) BYTE broken[8] = {ACL_REVISION, 0, 8, 0, 1, 0, 0, 0};
    // The list states a size of 8, all of it header, and a count of 1. Setting it succeeds because
    // the setter does not validate the list; IsValidSecurityDescriptor is what notices.
    ASSERT_TRUE(SetSecurityDescriptorDacl(descriptor.Get(), TRUE, reinterpret_cast<PACL>(broken), FALSE));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(IsValidSecurityDescriptor(descriptor.Get()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SECURITY_DESCR));

    alignas(8) BYTE block[SECURITY_DESCRIPTOR_MIN_LENGTH];
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(InitializeSecurityDescriptor(block, 2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_REVISION));
}

TEST(Tokens, ThreadTokenExistsOnlyWhileImpersonating) {
    test::TestMachine machine;
    HANDLE token = nullptr;
    SetLastError(0xdeadbeef);
    // Without impersonation the call does not fall back to the process token; it fails with
    // ERROR_NO_TOKEN.
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));

    ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    EXPECT_TRUE(CloseHandle(token));
    // Impersonation belongs to the thread that asked for it.
    std::thread([] {
        HANDLE other = nullptr;
        // The starting thread is still impersonating here, as it reverts after the join, so the
        // failure shows that a new thread does not take over its token.
        EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &other));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));
    }).join();
    ASSERT_TRUE(RevertToSelf());
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));

    // At the anonymous level the thread does have a token, but it may not be opened, hence an
    // error other than ERROR_NO_TOKEN.
    ASSERT_TRUE(ImpersonateSelf(SecurityAnonymous));
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_OPEN_ANONYMOUS));
    RevertToSelf();

    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    EXPECT_TRUE(CloseHandle(token));
}

TEST(Identity, UserNameFollowsTheBufferContract) {
    test::TestMachine machine;
    machine::SetCurrentUser(machine::User{u"alice", false});
    WCHAR buffer[16];
    // The name "alice" needs six characters with its terminator: 6 is the exact fit and 5 is one
    // short. A null buffer is answered like a short one, even with a stated size of 16.
    const struct {
        WCHAR* buffer;
        DWORD chars;
        bool fits;
    } cases[] = {{buffer, 16, true}, {buffer, 6, true}, {buffer, 5, false}, {nullptr, 16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chars);
        // Refilled for each case, so the name and its terminator must come from this call and not
        // from the one before.
        std::fill(std::begin(buffer), std::end(buffer), u'\xcccc');
        DWORD chars = c.chars;
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetUserNameW(c.buffer, &chars), c.fits ? TRUE : FALSE);
        // The count is 6 on success and on failure alike: the characters written, or those needed,
        // with the terminator included.
        EXPECT_EQ(chars, 6u);
        if (c.fits) {
            EXPECT_EQ(std::u16string(buffer), u"alice");
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        }
    }
}

// The administrator test as the driver runs it: impersonate, open the thread token, check it
// against a descriptor whose DACL names the given entries.
struct CheckResult {
    // Whether the check could be carried out at all; a refusal of access still gives TRUE here and
    // shows in status.
    BOOL call;
    BOOL status;
    DWORD granted;
};

// Returns the raw answers for the caller to judge. It uses EXPECT rather than ASSERT because
// ASSERT cannot be used in a function that returns a value. The SIDs in the entries must outlive
// the call.
CheckResult CheckAccess(const std::vector<Entry>& entries, DWORD desired, const GENERIC_MAPPING& mapping) {
    Sid admins = Sid::Administrators();
    Descriptor descriptor;
    descriptor.SetDacl(entries);
    descriptor.SetOwnerAndGroup(admins.Get());
    // AccessCheck accepts impersonation tokens and refuses a primary one, so the thread
    // impersonates its own user to get one.
    EXPECT_TRUE(ImpersonateSelf(SecurityImpersonation));
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    // Room for a PRIVILEGE_SET with one privilege: 4 + 4 + 12 bytes.
    BYTE privileges[20];
    DWORD privilegesLength = sizeof(privileges);
    // Neither start value is a possible answer in these tests, so a result the call failed to
    // write would show.
    DWORD granted = 0xcccccccc;
    BOOL status = 0xcc;
    GENERIC_MAPPING map = mapping;
    BOOL call = AccessCheck(descriptor.Get(), token, desired, &map, reinterpret_cast<PRIVILEGE_SET*>(privileges),
                            &privilegesLength, &granted, &status);
    CloseHandle(token);
    // The impersonation would otherwise stay on the test's thread and carry over into the next
    // case.
    RevertToSelf();
    return {call, status, granted};
}

TEST(AccessCheck, GrantsByTheTokensGroupsAndTheMappedMask) {
    Sid admins = Sid::Administrators();
    Sid everyone = Sid::Everyone();
    Sid users = Sid::Users();
    // Access is granted when the entries naming the token's SIDs together cover all desired bits.
    // Masks 1 and 2 for Everyone add up to 3, so 3 is granted; mask 3 does not contain bit 4, so 4
    // is refused. The flag 0x8 is INHERIT_ONLY_ACE, which keeps the entry from counting for the
    // object itself.
    const struct {
        const char* name;
        bool administrator;
        std::vector<Entry> entries;
        DWORD desired;
        bool granted;
    } cases[] = {
        {"administrator, Administrators entry", true, {{admins.Get(), 3}}, 1, true},
        {"user, Administrators entry", false, {{admins.Get(), 3}}, 1, false},
        {"user, Everyone entry", false, {{everyone.Get(), 1}}, 1, true},
        {"user, Users is not a group of the token", false, {{users.Get(), 3}}, 1, false},
        {"rights beyond the entry's mask", true, {{admins.Get(), 3}}, 4, false},
        {"rights collected over entries", false, {{everyone.Get(), 1}, {everyone.Get(), 2}}, 3, true},
        {"generic entry mapped", false, {{everyone.Get(), GENERIC_READ}}, 1, true},
        {"generic all mapped", true, {{admins.Get(), GENERIC_ALL}}, 3, true},
        {"inherit-only entry does not apply", true, {{admins.Get(), 3, 0x8}}, 1, false},
        {"empty DACL", true, {}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new machine for each row, and the user is set before CheckAccess impersonates, since
        // the token reflects the current user.
        test::TestMachine machine;
        machine::SetCurrentUser(machine::User{u"user", c.administrator});
        const CheckResult result = CheckAccess(c.entries, c.desired, kSystemMapping);
        EXPECT_TRUE(result.call);
        EXPECT_EQ(result.status, c.granted ? TRUE : FALSE);
        // The granted mask holds what was asked for, not all that the entry allows: mask 3 with 1
        // desired gives 1. A refusal gives 0, never part of the request.
        EXPECT_EQ(result.granted, c.granted ? c.desired : 0u);
    }
}

TEST(AccessCheck, RefusesUnsoundArguments) {
    test::TestMachine machine;
    Sid admins = Sid::Administrators();
    Descriptor complete;
    complete.SetDacl({{admins.Get(), 3}});
    complete.SetOwnerAndGroup(admins.Get());
    // Has the same DACL as the complete descriptor, so the missing owner and group are the one
    // difference.
    Descriptor withoutOwner;
    withoutOwner.SetDacl({{admins.Get(), 3}});

    // A process token is a primary token, which makes it the wrong kind for AccessCheck although
    // the handle is valid.
    HANDLE processToken = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &processToken));
    ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
    HANDLE threadToken = nullptr;
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &threadToken));
    // Each row spoils one argument and keeps the others sound, so the error can be put down to it.
    // In the last row the mapping does not help: it is applied to the entries' masks, while
    // generic desired rights must be mapped by the caller beforehand.
    const struct {
        const char* name;
        PSECURITY_DESCRIPTOR descriptor;
        HANDLE token;
        DWORD desired;
        DWORD error;
    } cases[] = {
        {"primary token", complete.Get(), processToken, 1, ERROR_NO_IMPERSONATION_TOKEN},
        {"not a token", complete.Get(), reinterpret_cast<HANDLE>(0x7777), 1, ERROR_INVALID_HANDLE},
        {"no owner or group", withoutOwner.Get(), threadToken, 1, ERROR_INVALID_SECURITY_DESCR},
        {"generic desired rights", complete.Get(), threadToken, GENERIC_READ, ERROR_GENERIC_NOT_MAPPED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GENERIC_MAPPING map = kSystemMapping;
        BYTE privileges[20];
        DWORD length = sizeof(privileges);
        DWORD granted = 0;
        BOOL status = FALSE;
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(AccessCheck(c.descriptor, c.token, c.desired, &map, reinterpret_cast<PRIVILEGE_SET*>(privileges),
                                 &length, &granted, &status));
        EXPECT_EQ(GetLastError(), c.error);
    }
    RevertToSelf();
    CloseHandle(threadToken);
    CloseHandle(processToken);
}

// Uses lstat, so a link would report its own mode and not its target's. The mask drops the file
// type but keeps the sticky bit, which 01777 below needs. If lstat fails, the expectation fails
// and the result is 0.
mode_t ModeOf(const std::string& host) {
    struct stat info {};
    EXPECT_EQ(lstat(host.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(SetFileSecurity, DaclsBecomeSafeHostModes) {
    test::TestMachine machine;
    Sid everyone = Sid::Everyone();
    Sid admins = Sid::Administrators();
    // Null and Absent are separate cases: a DACL that is present but null, and a descriptor in
    // which none was ever set. Both place no restriction and must give the same modes.
    enum class Dacl { EveryoneFull, EveryoneRead, AdministratorsOnly, Null, Absent };
    // Full control for Everyone turns into 01777 on a folder: all may add files, but the sticky
    // bit keeps them from removing one another's. A file gets 0644 and not 0666, so other host
    // accounts cannot write to it. The rows after 0700 and 0600 expect wider modes again, so the
    // modes must be replaced, not just narrowed.
    const struct {
        const char* name;
        Dacl dacl;
        mode_t folder;
        mode_t file;
    } cases[] = {
        {"Everyone full control", Dacl::EveryoneFull, 01777, 0644},
        {"Everyone read", Dacl::EveryoneRead, 0755, 0644},
        {"Administrators only", Dacl::AdministratorsOnly, 0700, 0600},
        {"null DACL", Dacl::Null, 01777, 0644},
        {"no DACL", Dacl::Absent, 01777, 0644},
    };
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\_tavl\\settings.ini", "[x]\r\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each row; with a shared one the Absent case would still carry the DACL
        // of an earlier row.
        Descriptor descriptor;
        switch (c.dacl) {
            case Dacl::EveryoneFull:
                descriptor.SetDacl({{everyone.Get(), FILE_ALL_ACCESS, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE}});
                break;
            case Dacl::EveryoneRead: descriptor.SetDacl({{everyone.Get(), GENERIC_READ}}); break;
            case Dacl::AdministratorsOnly: descriptor.SetDacl({{admins.Get(), FILE_ALL_ACCESS}}); break;
            case Dacl::Null: SetSecurityDescriptorDacl(descriptor.Get(), TRUE, nullptr, FALSE); break;
            case Dacl::Absent: break;
        }
        ASSERT_TRUE(SetFileSecurityW(u"C:\\_tavl", DACL_SECURITY_INFORMATION, descriptor.Get()));
        EXPECT_EQ(ModeOf(machine.HostPath(u"C:\\_tavl")), c.folder);
        // The path is spelled in another case than the file was created with, so the lookup has to
        // ignore case as Windows does.
        ASSERT_TRUE(SetFileSecurityW(u"c:\\_TAVL\\SETTINGS.INI", DACL_SECURITY_INFORMATION, descriptor.Get()));
        EXPECT_EQ(ModeOf(machine.HostPath(u"C:\\_tavl\\settings.ini")), c.file);
    }
}

TEST(SetFileSecurity, AdministratorsOwnerIsTheLayersAccountForAdministratorsOnly) {
    test::TestMachine machine;
    Sid admins = Sid::Administrators();
    Descriptor descriptor;
    ASSERT_TRUE(SetSecurityDescriptorOwner(descriptor.Get(), admins.Get(), FALSE));
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\_tavl\\a.ini", ""));
    ASSERT_TRUE(SetFileSecurityW(u"C:\\_tavl\\a.ini", OWNER_SECURITY_INFORMATION, descriptor.Get()));
    struct stat info {};
    ASSERT_EQ(lstat(machine.HostPath(u"C:\\_tavl\\a.ini").c_str(), &info), 0);
    // The Administrators SID as owner stands for the host account the process runs under.
    EXPECT_EQ(info.st_uid, geteuid());

    // A standard user may not take ownership of what the administrators own, nor give its own
    // file to the administrators.
    machine::SetCurrentUser(machine::User{u"user", false});
    // The two refusals have different errors: ERROR_ACCESS_DENIED when the user has no right to
    // change this file's owner, ERROR_INVALID_OWNER when the file is the user's own but the new
    // owner is not one the user may assign.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetFileSecurityW(u"C:\\_tavl\\a.ini", OWNER_SECURITY_INFORMATION, descriptor.Get()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HANDLE own = CreateFileW(u"C:\\_tavl\\own.ini", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(own, INVALID_HANDLE_VALUE);
    CloseHandle(own);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetFileSecurityW(u"C:\\_tavl\\own.ini", OWNER_SECURITY_INFORMATION, descriptor.Get()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_OWNER));

    Sid everyone = Sid::Everyone();
    ASSERT_TRUE(SetSecurityDescriptorOwner(descriptor.Get(), everyone.Get(), FALSE));
    // An administrator this time, so the refusal is due to the SID: Everyone cannot be made an
    // owner.
    machine::SetCurrentUser(machine::User{u"user", true});
    EXPECT_FALSE(SetFileSecurityW(u"C:\\_tavl\\a.ini", OWNER_SECURITY_INFORMATION, descriptor.Get()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_OWNER));
}

TEST(SetFileSecurity, NeverFollowsLinksAndReportsMissingEntries) {
    test::TestMachine machine;
    Sid everyone = Sid::Everyone();
    Descriptor descriptor;
    descriptor.SetDacl({{everyone.Get(), FILE_ALL_ACCESS}});
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\_tavl\\target.ini", ""));
    const std::string target = machine.HostPath(u"C:\\_tavl\\target.ini");
    // The DACL for Everyone would turn the mode into 0644, so starting from 0600 shows whether the
    // call reached the target through the link.
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    std::filesystem::create_symlink(target, machine.HostPath(u"C:\\_tavl\\link.ini"));

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetFileSecurityW(u"C:\\_tavl\\link.ini", DACL_SECURITY_INFORMATION, descriptor.Get()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ModeOf(target), 0600u);

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetFileSecurityW(u"C:\\_tavl\\missing.ini", DACL_SECURITY_INFORMATION, descriptor.Get()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    SetLastError(0xdeadbeef);
    // The file exists, so the error concerns the null descriptor and not the path.
    EXPECT_FALSE(SetFileSecurityW(u"C:\\_tavl\\target.ini", DACL_SECURITY_INFORMATION, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SECURITY_DESCR));
}

// The owner and DACL come back as a self-relative descriptor, after the two-call contract; reading
// them needs READ_CONTROL.
TEST(GetFileSecurity, GivesTheSelfRelativeOwnerAndDaclToWhoMayReadThem) {
    test::TestMachine machine;
    // An administrator makes the folder, then alice creates the file in it, so that the file's
    // owner is alice.
    machine::SetCurrentUser({u"admin", true});
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Users\\alice", nullptr));
    machine::SetCurrentUser({u"alice", false});
    HANDLE file = CreateFileW(u"C:\\Users\\alice\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    constexpr SECURITY_INFORMATION kParts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    // The first call passes no buffer and learns the size; the second passes a buffer of exactly
    // that size.
    EXPECT_FALSE(GetFileSecurityW(u"C:\\Users\\alice\\a.txt", kParts, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // The header of a self-relative descriptor alone takes 20 bytes, and the owner and the DACL
    // come on top.
    ASSERT_GT(needed, 20u);
    std::vector<BYTE> bytes(needed);
    ASSERT_TRUE(GetFileSecurityW(u"C:\\Users\\alice\\a.txt", kParts, bytes.data(), needed, &needed));
    WORD control = 0;
    DWORD owner = 0;
    DWORD dacl = 0;
    // In the self-relative form the control word is at offset 2, the owner's offset at 4 and the
    // DACL's at 16, counted from the start of the descriptor. They are offsets and not pointers,
    // so they must be checked against the size before being used as indexes.
    std::memcpy(&control, bytes.data() + 2, 2);
    std::memcpy(&owner, bytes.data() + 4, 4);
    std::memcpy(&dacl, bytes.data() + 16, 4);
    EXPECT_EQ(control & 0x8004, 0x8004);  // SE_SELF_RELATIVE | SE_DACL_PRESENT
    ASSERT_TRUE(owner >= 20 && owner < needed && dacl > owner && dacl < needed);
    // Byte 7 of a SID is the last of its six authority bytes, and byte 8 is the low byte of the
    // first sub-authority. Authority 5 with 21 is the form of an account's SID, unlike the 32 of
    // the built-in groups.
    EXPECT_EQ(bytes[owner + 7], 5);  // an NT authority SID: alice's own
    EXPECT_EQ(bytes[owner + 8], 21);
    machine::SetCurrentUser({u"bob", false});
    // The buffer is large enough for this descriptor, so the refusal comes from bob's missing
    // right to read it and not from the size.
    EXPECT_FALSE(GetFileSecurityW(u"C:\\Users\\alice\\a.txt", kParts, bytes.data(), needed, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(GetFileSecurityW(u"C:\\Users\\alice\\none.txt", kParts, bytes.data(), needed, &needed));
}

}  // namespace
}  // namespace tavl
