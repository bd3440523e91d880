// The job-control store keeps users apart: each user's job values are in her own file, sealed for
// her; another user reads neither the file nor, with its bytes, the values; and a standard user's
// own values are stored.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/job_control/job_control_fixture.h"
#include "platform/base/win32.h"
#include "platform/security/crypt32.h"
#include "support/emulated_users.h"

namespace tavl {
namespace {

using test::kAdministrator;
using test::kAlice;
using test::kBob;

constexpr uint32_t kJobPasswordType = 3;
constexpr char16_t kAdministratorsStore[] = u"C:\\Users\\admin\\AppData\\Local\\ZORVI\\ZORJC32.ini";

// The sealed bytes of a "ItemN=<hex>" line of a store file's text.
std::vector<BYTE> SealedValue(const std::string& file, uint32_t type) {
    const std::string key = "Item" + std::to_string(type) + "=";
    const size_t at = file.find(key);
    std::vector<BYTE> bytes;
    if (at == std::string::npos) return bytes;
    for (size_t i = at + key.size(); i + 1 < file.size() && std::isxdigit(file[i]) && std::isxdigit(file[i + 1]);
         i += 2) {
        bytes.push_back(static_cast<BYTE>(std::stoi(file.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

class JobControlUsers : public test::JobControlTest {
protected:
    void SetUp() override {
        test::JobControlTest::SetUp();
        ASSERT_TRUE(test::CreateProfiles({kAdministrator, kAlice, kBob}));
        ASSERT_EQ(OpenStore().Prepare(Printer()), 0u);
        OpenStore().Set(Printer(), kJobPasswordType, u"s3cret");
    }
};

TEST_F(JobControlUsers, AnotherUserGetsNoneOfTheAdministratorsValues) {
    test::ActAs(kBob);
    EXPECT_EQ(OpenStore().Get(Printer(), kJobPasswordType), u"<none>");
    // Nor does the file open for him.
    HANDLE file = CreateFileW(kAdministratorsStore, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // And with the file's bytes in hand, the value does not unseal for him.
    std::vector<BYTE> sealed = SealedValue(machine_.ReadHostFile(kAdministratorsStore), kJobPasswordType);
    ASSERT_FALSE(sealed.empty());
    DATA_BLOB input{static_cast<DWORD>(sealed.size()), sealed.data()};
    DATA_BLOB output{};
    EXPECT_FALSE(CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output));
    test::ActAs(kAdministrator);
    EXPECT_EQ(OpenStore().Get(Printer(), kJobPasswordType), u"s3cret");
}

// A value set again as the store holds it leaves the store file as it is; another value replaces it.
TEST_F(JobControlUsers, SettingTheValueHeldLeavesTheStoreFileAsItIs) {
    const std::string before = machine_.ReadHostFile(kAdministratorsStore);
    ASSERT_FALSE(SealedValue(before, kJobPasswordType).empty());
    OpenStore().Set(Printer(), kJobPasswordType, u"s3cret");
    EXPECT_EQ(machine_.ReadHostFile(kAdministratorsStore), before);
    OpenStore().Set(Printer(), kJobPasswordType, u"other");
    EXPECT_NE(machine_.ReadHostFile(kAdministratorsStore), before);
    EXPECT_EQ(OpenStore().Get(Printer(), kJobPasswordType), u"other");
}

// The driver's facts the install sent are the machine's: every user reads them.
TEST_F(JobControlUsers, TheDriversFactsAreEveryUsers) {
    OpenStore().Set(Printer(), 256, u"TAVR");
    for (const machine::User& user : {kAlice, kBob}) {
        test::ActAs(user);
        EXPECT_EQ(OpenStore().Get(Printer(), 256), u"TAVR");
    }
}

TEST_F(JobControlUsers, AStandardUsersOwnValuesAreStoredForHerAlone) {
    test::ActAs(kAlice);
    OpenStore().Set(Printer(), kJobPasswordType, u"alice's");
    EXPECT_EQ(OpenStore().Get(Printer(), kJobPasswordType), u"alice's");
    test::ActAs(kBob);
    EXPECT_EQ(OpenStore().Get(Printer(), kJobPasswordType), u"<none>");
    test::ActAs(kAdministrator);
    EXPECT_EQ(OpenStore().Get(Printer(), kJobPasswordType), u"s3cret");
}

}  // namespace
}  // namespace tavl
