// CryptProtectData and CryptUnprotectData: authenticated encryption under the machine's key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/security/crypt32.h"
#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// Set as the last error before a call, to tell an error the call reported from one it never set.
constexpr DWORD kUntouched = 0xdeadbeef;

// Deleter for the blocks the two functions return, which the caller has to release with LocalFree.
// Taking void* lets it serve both the BYTE and the WCHAR pointers.
struct LocalBlock {
    void operator()(void* block) const { LocalFree(block); }
};

class CryptProtect : public testing::Test {
protected:
    // Protects text; the blob's bytes, or empty on failure.
    static std::string Protect(const std::string& text, DWORD flags, const char16_t* description = nullptr,
                               DATA_BLOB* entropy = nullptr) {
        // DATA_BLOB has no const form, so the cast is needed to pass the input.
        DATA_BLOB in{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(const_cast<char*>(text.data()))};
        DATA_BLOB out{};
        if (!CryptProtectData(&in, description, entropy, nullptr, nullptr, flags, &out)) return {};
        // Takes ownership before the copy, so the block is freed even if building the string
        // throws. The returned string is built before owned is destroyed. Its length comes from
        // cbData, as a blob may hold zero bytes.
        std::unique_ptr<BYTE, LocalBlock> owned(out.pbData);
        return std::string(reinterpret_cast<char*>(out.pbData), out.cbData);
    }
    // Unprotects a blob: TRUE/FALSE, the text and the error.
    static BOOL Unprotect(const std::string& blob, std::string* text, DWORD* error, DATA_BLOB* entropy = nullptr,
                          std::u16string* description = nullptr) {
        DATA_BLOB in{static_cast<DWORD>(blob.size()), reinterpret_cast<BYTE*>(const_cast<char*>(blob.data()))};
        DATA_BLOB out{};
        LPWSTR describedAs = nullptr;
        // Nothing may come between the call and reading the error, since freeing the blocks below
        // could change it.
        SetLastError(kUntouched);
        // The description is asked for only when the caller wants it, so there is no second block
        // to free otherwise.
        const BOOL ok = CryptUnprotectData(&in, description ? &describedAs : nullptr, entropy, nullptr, nullptr,
                                           CRYPTPROTECT_UI_FORBIDDEN, &out);
        *error = GetLastError();
        // On failure text and description keep what they held, so callers must look at the result
        // first.
        if (ok) {
            std::unique_ptr<BYTE, LocalBlock> owned(out.pbData);
            *text = std::string(reinterpret_cast<char*>(out.pbData), out.cbData);
            if (description) {
                std::unique_ptr<WCHAR, LocalBlock> ownedDescription(describedAs);
                *description = describedAs;
            }
        }
        return ok;
    }

    // A new machine for each test, so no key is carried over from one test to the next.
    test::TestMachine machine_;
};

TEST_F(CryptProtect, RoundTripWithDescriptionAndEntropy) {
    BYTE salt[] = {1, 2, 3, 4};
    DATA_BLOB entropy{sizeof salt, salt};
    const std::string blob = Protect("secret 4711", CRYPTPROTECT_LOCAL_MACHINE, u"job password", &entropy);
    ASSERT_FALSE(blob.empty());
    EXPECT_EQ(blob.find("secret"), std::string::npos);
    EXPECT_EQ(blob.find("job"), std::string::npos);
    std::string text;
    std::u16string description;
    DWORD error = 0;
    EXPECT_TRUE(Unprotect(blob, &text, &error, &entropy, &description));
    EXPECT_EQ(text, "secret 4711");
    EXPECT_EQ(description, u"job password");
    // Other entropy, or none, opens nothing.
    BYTE other[] = {1, 2, 3, 5};
    // Differs from the salt in its last byte only, so the whole entropy has to take part.
    DATA_BLOB otherEntropy{sizeof other, other};
    EXPECT_FALSE(Unprotect(blob, &text, &error, &otherEntropy));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_FALSE(Unprotect(blob, &text, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(CryptProtect, EmptyDataAndTwoProtectionsOfTheSameTextDiffer) {
    const std::string first = Protect("", CRYPTPROTECT_LOCAL_MACHINE);
    ASSERT_FALSE(first.empty());
    // Not empty at first, so that the empty text below shows that Unprotect wrote it.
    std::string text = "x";
    DWORD error = 0;
    EXPECT_TRUE(Unprotect(first, &text, &error));
    EXPECT_EQ(text, "");
    // Equal input must not give equal blobs, or a reader could see that two secrets match. Two
    // failed calls would both return an empty string, so they fail this check too.
    EXPECT_NE(Protect("same", CRYPTPROTECT_LOCAL_MACHINE), Protect("same", CRYPTPROTECT_LOCAL_MACHINE));
}

TEST_F(CryptProtect, EveryAlteredByteIsRefused) {
    const std::string blob = Protect("4711", CRYPTPROTECT_LOCAL_MACHINE);
    ASSERT_FALSE(blob.empty());
    for (size_t i = 0; i < blob.size(); ++i) {
        SCOPED_TRACE(i);
        std::string altered = blob;
        // Flipping one bit changes the byte whatever its value: 0x00 becomes 0x40 and 0x41 becomes
        // 0x01.
        altered[i] = static_cast<char>(altered[i] ^ 0x40);
        std::string text;
        DWORD error = 0;
        EXPECT_FALSE(Unprotect(altered, &text, &error));
        // Any reported error will do for an altered byte, while the shortened and the empty blob
        // below must give ERROR_INVALID_DATA.
        EXPECT_NE(error, kUntouched);
    }
    std::string text;
    DWORD error = 0;
    EXPECT_FALSE(Unprotect(blob.substr(0, blob.size() - 1), &text, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_FALSE(Unprotect("", &text, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(CryptProtect, TheKeyIsPrivateToItsOwnerAndKeptAcrossCalls) {
    const std::string blob = Protect("4711", CRYPTPROTECT_LOCAL_MACHINE);
    struct stat info {};
    ASSERT_EQ(stat((machine_.Root() + "/keys/machine.key").c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    ASSERT_EQ(stat((machine_.Root() + "/keys").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::string text;
    DWORD error = 0;
    // Opening the earlier blob in a later call shows that the key was kept and not made anew.
    EXPECT_TRUE(Unprotect(blob, &text, &error));
    // A key others may read is not used.
    ASSERT_EQ(chmod((machine_.Root() + "/keys/machine.key").c_str(), 0644), 0);
    // The key's bytes are unchanged; the wider mode alone must make the call fail, and with an
    // error different from that of a damaged blob.
    EXPECT_FALSE(Unprotect(blob, &text, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(CryptProtect, AnotherMachineCannotUnprotect) {
    const std::string blob = Protect("4711", CRYPTPROTECT_LOCAL_MACHINE);
    ASSERT_FALSE(blob.empty());
    // Constructing a second machine makes it the current one, so Unprotect now works with its key.
    // The blob is intact, hence NTE_BAD_KEY_STATE and not ERROR_INVALID_DATA.
    test::TestMachine other;
    std::string text;
    DWORD error = 0;
    EXPECT_FALSE(Unprotect(blob, &text, &error));
    EXPECT_EQ(error, static_cast<DWORD>(NTE_BAD_KEY_STATE));
}

TEST_F(CryptProtect, UserDataIsForThatUserAndMachineDataForEveryUser) {
    machine::SetCurrentUser({u"ann", false});
    // Flags 0 bind the blob to the current user, while CRYPTPROTECT_LOCAL_MACHINE leaves the user
    // out. The user must therefore be set before each call.
    const std::string mine = Protect("ann's", 0);
    const std::string shared = Protect("everyone's", CRYPTPROTECT_LOCAL_MACHINE);
    machine::SetCurrentUser({u"bob", false});
    std::string text;
    DWORD error = 0;
    EXPECT_FALSE(Unprotect(mine, &text, &error));
    EXPECT_EQ(error, static_cast<DWORD>(NTE_BAD_KEY_STATE));
    EXPECT_TRUE(Unprotect(shared, &text, &error));
    machine::SetCurrentUser({u"ANN", false});  // user names compare without regard to case
    EXPECT_TRUE(Unprotect(mine, &text, &error));
    EXPECT_EQ(text, "ann's");
}

TEST_F(CryptProtect, MissingArgumentsAreRefused) {
    DATA_BLOB out{};
    SetLastError(kUntouched);
    EXPECT_FALSE(CryptProtectData(nullptr, nullptr, nullptr, nullptr, nullptr, 0, &out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A length of 4 without a data pointer must be refused before anything reads through it.
    DATA_BLOB in{4, nullptr};
    EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace tavl
