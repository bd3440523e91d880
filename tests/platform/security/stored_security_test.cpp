// The security descriptor the layer stores beside each entry: Windows' self-relative layout, and
// stored bytes that do not make a whole descriptor shut standard users out until an administrator
// sets the access list again.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/win32.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// Checks the raw extended attribute the layer writes for a new file, then overwrites it with
// damaged copies and tries to open the file. SetUp creates the file as alice and keeps its host
// path and stored bytes, from which both tests start. Damaged bytes go straight to the host file
// with setxattr, while opening and repairing go through the Win32 calls.
constexpr const char* kAttribute = "user.tavl.security";
constexpr const char16_t* kStoredIni = u"C:\\ProgramData\\a.ini";

// Keeps the exact length getxattr reports, because a descriptor contains zero bytes. A failed
// call, or an attribute longer than 1024 bytes, comes back empty.
std::string StoredBytes(const std::string& host) {
    std::vector<char> bytes(1024);
    const ssize_t length = getxattr(host.c_str(), kAttribute, bytes.data(), bytes.size());
    return length > 0 ? std::string(bytes.data(), static_cast<size_t>(length)) : std::string();
}

DWORD OpenForReading() {
    HANDLE file = CreateFileW(kStoredIni, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return 0;
}

uint32_t U32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The file alice creates: owned by her, its DACL inherited from C:\ProgramData.
class StoredSecurity : public ::testing::Test {
protected:
    void SetUp() override {
        test::ActAs(test::kAlice);
        HANDLE file = CreateFileW(kStoredIni, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        host_ = machine_.HostPath(kStoredIni);
        stored_ = StoredBytes(host_);
        // An empty result could also mean the attribute is missing, so only ENOTSUP from the
        // failed getxattr skips the test.
        if (stored_.empty() && errno == ENOTSUP) GTEST_SKIP() << "no user extended attributes here";
    }

    test::TestMachine machine_;
    std::string host_;
    std::string stored_;
};

TEST_F(StoredSecurity, IsASelfRelativeDescriptorInWindowsLayout) {
    ASSERT_GE(stored_.size(), 20u);
    EXPECT_EQ(stored_[0], 1);                                       // revision
    EXPECT_EQ(static_cast<uint8_t>(stored_[3]) << 8 | static_cast<uint8_t>(stored_[2]), 0x8004);  // self-relative, DACL
    EXPECT_EQ(U32(stored_, 4), 20u);                                 // owner right after the header
    EXPECT_EQ(U32(stored_, 8), 0u);                                  // no group
    EXPECT_EQ(U32(stored_, 12), 0u);                                 // no SACL
    // Byte 21 is the owner SID's sub-authority count. A SID takes 8 bytes plus 4 for each
    // sub-authority, so alice's five give 28 and the DACL starts at 20 + 28 = 48.
    const uint32_t ownerLength = 8 + 4 * static_cast<uint8_t>(stored_[21]);
    EXPECT_EQ(U32(stored_, 16), 20u + ownerLength);                  // DACL after the owner
    // alice's SID: S-1-5-21-a-b-c-1000.
    EXPECT_EQ(stored_.substr(20, 8), std::string("\x01\x05\x00\x00\x00\x00\x00\x05", 8));
    EXPECT_EQ(U32(stored_, 24 + 4), 21u);
    EXPECT_EQ(U32(stored_, 20 + ownerLength - 4), 1000u);
    const size_t dacl = 20 + ownerLength;
    EXPECT_EQ(stored_[dacl], 2);  // ACL revision
    // The ACL's 16-bit size lies two bytes into it, low byte first. The DACL must end exactly
    // where the stored bytes end.
    EXPECT_EQ(stored_.size(), dacl + (static_cast<uint8_t>(stored_[dacl + 2]) | static_cast<uint8_t>(stored_[dacl + 3]) << 8));
}

TEST_F(StoredSecurity, BytesThatAreNoWholeDescriptorLetOnlyAdministratorsIn) {
    const uint32_t ownerLength = 8 + 4 * static_cast<uint8_t>(stored_[21]);
    const size_t dacl = 20 + ownerLength;
    // Overwrites bytes in a copy without changing the length, so each such case damages a single
    // field.
    auto with = [this](size_t at, const std::string& bytes) {
        std::string changed = stored_;
        changed.replace(at, bytes.size(), bytes);
        return changed;
    };
    // The replacement strings give their lengths because a zero byte would otherwise end them. A
    // cut at 24 leaves 4 bytes of the owner SID, and 0x10 claims 16 sub-authorities.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"shorter than the header", stored_.substr(0, 19)},
        {"cut inside the owner", stored_.substr(0, 24)},
        {"cut inside the DACL", stored_.substr(0, stored_.size() - 1)},
        {"unknown revision", with(0, std::string("\x02", 1))},
        {"not self-relative", with(3, std::string("\x00", 1))},
        {"owner offset beyond the end", with(4, std::string("\xff\x00\x00\x00", 4))},
        {"owner offset inside the header", with(4, std::string("\x04\x00\x00\x00", 4))},
        {"owner with more than 15 sub-authorities", with(21, std::string("\x10", 1))},
        {"DACL offset beyond the end", with(16, std::string("\xff\xff\x00\x00", 4))},
        {"DACL size beyond the end", with(dacl + 2, std::string("\xff\x00", 2))},
        {"entry count beyond the DACL", with(dacl + 4, std::string("\x40\x00", 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(setxattr(host_.c_str(), kAttribute, c.bytes.data(), c.bytes.size(), 0), 0);
        test::ActAs(test::kAlice);
        EXPECT_EQ(OpenForReading(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        test::ActAs(test::kAdministrator);
        // Administrators cannot read through a broken descriptor either; what they keep is the
        // right to replace its access list.
        EXPECT_EQ(OpenForReading(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        // An administrator may always set the access list again.
        alignas(8) BYTE descriptor[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
        ASSERT_TRUE(InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION));
        // A DACL that is present but null grants everyone full access, so alice's open below must
        // succeed.
        ASSERT_TRUE(SetSecurityDescriptorDacl(descriptor, TRUE, nullptr, FALSE));
        EXPECT_TRUE(SetFileSecurityW(kStoredIni, DACL_SECURITY_INFORMATION, descriptor));
        test::ActAs(test::kAlice);
        EXPECT_EQ(OpenForReading(), 0u);
    }
}

}  // namespace
}  // namespace tavl
