// The job-code provider client against the job-control library of the sample printer's package,
// installed in the system folder.
#include "gr2k/job_code/job_code_provider.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/feature_modules/model_feature_hooks.h"
#include "common/job_control/job_control_fixture.h"
#include "gr2k/job_code/model_feature_offers.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/spooler_jobs_control.h"
#include "platform/spooler/winspool.h"

namespace tavl::gr::test {
namespace {

// Job 7 is the one SetUp gives the spooler, with alice as its owner. The user name test adds a job
// 8 of its own and uses 99 as a number no job was added under.
constexpr DWORD kJobId = 7;
// These are setting ids, not the provider's item types, which the tests pass to the store as small
// numbers. As the expectations pair them, type 1 lands in 203, 2 in 204, 3 in 207, 4 in 202, 5 in
// 206, 6 in 231, 7 in 232, 8 in 208, and the extended types 9, 10 and 11 in 1027, 1028 and 1029.
constexpr uint16_t kUserCode = 203, kOwnerName = 204, kDocumentName = 206, kJobPassword = 207, kTelNo = 231,
                   kTelLine = 232, kStoredPassword = 208, kUserId = 202, kAuthUser = 1027, kAuthPassword = 1028,
                   kAuthNetworkKey = 1029;

// Each test starts from a filled store, a few settings with known old values and one spooled job.
// It then calls the provider client and checks two sides: the settings that changed, and the call
// log the library keeps in its ini file.
class JobCodeTest : public tavl::test::JobControlTest {
protected:
    void SetUp() override {
        JobControlTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code below would go on with a fixture that is half built.
        if (HasFatalFailure()) return;
        Store store = OpenStore();
        ASSERT_TRUE(store.Loaded());
        // The value sets below are not checked one by one, so a store that could not be prepared
        // has to stop the setup here.
        ASSERT_EQ(store.Prepare(Printer()), 0u);
        store.Set(Printer(), 1, u"1234");
        store.Set(Printer(), 2, u"Owner");
        store.Set(Printer(), 4, u"uid");
        store.Set(Printer(), 5, u"Report");
        store.Set(Printer(), 6, u"0123456");
        store.Set(Printer(), 7, u"12");
        store.Set(Printer(), 8, u"9999");
        // No job password (type 3): the store has no value for it.
        SetText(kJobPassword, u"kept");
        // The fax settings start with values that differ from the store's "0123456" and "12". A
        // test can therefore tell an item that was fetched from one that was left alone.
        SetText(kTelNo, u"555");
        SetValue(kTelLine, 3);
        ASSERT_TRUE(machine::AddPrintJob(Printer(), kJobId, u"alice", u"Report.doc"));
    }
    // FALSE lets the copy replace a file that is already there, so a test may call this more than
    // once, as the loop over failing providers does.
    void InstallInSystemFolder() {
        ASSERT_TRUE(CopyFileW((std::u16string(tavl::test::kDriverFolder) + u"ZORJC32.DLL").c_str(),
                              (std::u16string(tavl::test::kSystemFolder) + u"ZORJC32.DLL").c_str(), FALSE));
    }
    // The user name the library was asked with for a type through an entry; empty when not asked.
    std::u16string AskedUser(const char16_t* entry, uint32_t type) {
        // The log's key is the entry name, a space and the decimal type, for example "JcGetValueEx
        // 1" in the Calls section. The digits are plain ASCII, so widening them one by one gives
        // the right text.
        const std::string digits = std::to_string(type);
        const std::u16string key = std::u16string(entry) + u" " + std::u16string(digits.begin(), digits.end());
        WCHAR value[64] = {};
        // The empty default is what makes "not asked" visible. A call through the entry that takes
        // no user is expected to be logged as "-", so the two cases stay apart.
        GetPrivateProfileStringW(u"Calls", key.c_str(), u"", value, 64,
                                 (std::u16string(tavl::test::kSystemFolder) + u"ZORJC32L.ini").c_str());
        return value;
    }
    // SetUp gives the user code and owner name no value, so they must still be empty after a
    // failed fetch, while the job password must still hold the text SetUp put there.
    void ExpectJobItemsUntouched() {
        EXPECT_EQ(Text(kUserCode), u"");
        EXPECT_EQ(Text(kOwnerName), u"");
        EXPECT_EQ(Text(kJobPassword), u"kept");
    }
};

TEST_F(JobCodeTest, TheJobsValuesReachTheSettingsWithTheJobsOwner) {
    InstallInSystemFolder();
    // Call logging has to be switched on before the provider runs, because AskedUser reads its
    // answers from that log.
    Impose("[Log]\nCalls=1\n");
    EXPECT_TRUE(RunJobCodeProvider(context_, printer_, kJobId));
    EXPECT_EQ(Text(kUserCode), u"1234");
    EXPECT_EQ(Text(kOwnerName), u"Owner");
    EXPECT_EQ(Text(kUserId), u"uid");
    EXPECT_EQ(Text(kDocumentName), u"Report");
    EXPECT_EQ(Text(kStoredPassword), u"9999");
    // No value: the setting keeps what it had.
    EXPECT_EQ(Text(kJobPassword), u"kept");
    // The fax items are not asked for.
    EXPECT_EQ(Text(kTelNo), u"555");
    // The store holds "12" for this item, so a 3 here shows that RunJobCodeProvider left the item
    // out, not that the provider had nothing to give.
    EXPECT_EQ(Value(kTelLine), 3);
    EXPECT_EQ(AskedUser(u"JcGetValueEx", 1), u"alice");
    EXPECT_EQ(AskedUser(u"JcGetValueEx", 6), u"");
    EXPECT_EQ(AskedUser(u"JcGetValueEx", 9), u"");  // the extended items are not offered
}

TEST_F(JobCodeTest, TheUserNameFollowsTheInterfaceVersion) {
    // 257 characters hold the longest Windows user name, 256, and its terminator.
    WCHAR loggedOn[257] = {};
    DWORD chars = 257;
    ASSERT_TRUE(GetUserNameW(loggedOn, &chars));
    // An owner of UNKNOWN counts as no owner at all: the row for job 8 expects the library to be
    // asked with the logged-on user, just as for job 99, which the spooler does not have.
    ASSERT_TRUE(machine::AddPrintJob(Printer(), 8, u"UNKNOWN", u"x"));
    // Each row names the entry the client should end up using and the user it should be asked
    // with. Versions 0x103 and 0x104 go through JcGetValueEx with a user, and 0x101 and 0x102
    // through JcGetValue without one. The last row reaches JcGetValue by another way, after
    // JcGetValueEx has failed with 5.
    const struct {
        const char* name;
        std::string control;
        DWORD jobId;
        const char16_t* entry;
        std::u16string user;
    } rows[] = {
        {"0x104, the job's owner", "", kJobId, u"JcGetValueEx", u"alice"},
        {"0x103", "[Interface]\nMaxVersion=0x103\n", kJobId, u"JcGetValueEx", u"alice"},
        {"an unknown owner", "", 8, u"JcGetValueEx", loggedOn},
        {"a job the spooler does not know", "", 99, u"JcGetValueEx", loggedOn},
        {"0x102, no user", "[Interface]\nMaxVersion=0x102\n", kJobId, u"JcGetValue", u"-"},
        {"0x101, no user", "[Interface]\nMaxVersion=0x101\n", kJobId, u"JcGetValue", u"-"},
        {"a refused user read is asked again without the user", "[Fail]\nJcGetValueEx=5\n", kJobId, u"JcGetValue", u"-"},
    };
    InstallInSystemFolder();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The log of the row before must go first, or an old entry under the same key could
        // satisfy this row's check.
        DeleteFileW((std::u16string(tavl::test::kSystemFolder) + u"ZORJC32L.ini").c_str());
        // Clearing the user code makes the "1234" below proof of this row's fetch, since the row
        // before left the same text.
        SetText(kUserCode, u"");
        Impose("[Log]\nCalls=1\n" + row.control);
        EXPECT_TRUE(FetchJobCodeItems(context_, printer_, row.jobId, kJobCodeItemMask));
        EXPECT_EQ(AskedUser(row.entry, 1), row.user);
        // Whichever entry was used, the value itself must arrive. That includes the row in which
        // the first read is refused.
        EXPECT_EQ(Text(kUserCode), u"1234");
    }
}

TEST_F(JobCodeTest, AFailingProviderLeavesTheSettingsAlone) {
    const struct {
        const char* name;
        bool installed;
        std::string control;
    } rows[] = {
        {"no library in the system folder", false, ""},
        {"no interface version accepted", true, "[Fail]\nJCGetInterface=5\n"},
        {"the connection cannot be opened", true, "[Fail]\nJcOpen=0x20000000\n"},
    };
    // Row order matters here. The row without a library runs first, and the later rows put the
    // library back before they impose their failure.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.installed) {
            InstallInSystemFolder();
        } else {
            // The delete is asserted, so a copy must already lie in the system folder when the
            // loop starts, although this test has not installed one yet.
            ASSERT_TRUE(DeleteFileW((std::u16string(tavl::test::kSystemFolder) + u"ZORJC32.DLL").c_str()));
        }
        Impose(row.control);
        // Failure has to be reported as well as harmless: the call returns false, and the settings
        // are then compared with what SetUp left.
        EXPECT_FALSE(FetchJobCodeItems(context_, printer_, kJobId, kJobCodeItemMask));
        ExpectJobItemsUntouched();
    }
    EXPECT_FALSE(FetchJobCodeItems(context_, nullptr, kJobId, kJobCodeItemMask));  // no printer information
}

TEST_F(JobCodeTest, ValuesAreCutToTheirBufferAndTheFaxLineIsANumber) {
    InstallInSystemFolder();
    Store store = OpenStore();
    store.Set(Printer(), 2, u"An owner name of thirty characters");
    // The mask has one bit per item type, bit type - 1: 0x2 asks for type 2, the owner name, 0x20
    // for type 6 and 0x40 for type 7. Naming the fax bits directly fetches the two items that
    // RunJobCodeProvider leaves out.
    EXPECT_TRUE(FetchJobCodeItems(context_, printer_, kJobId, 0x2 | 0x20 | 0x40));
    // 34 bytes are 17 wide characters, and one of them is the terminator.
    EXPECT_EQ(Text(kOwnerName), u"An owner name of");  // 34 bytes of wide text: 16 characters
    EXPECT_EQ(Text(kTelNo), u"0123456");
    // The store holds the text "12", and the setting must receive the number 12 in place of the 3
    // from SetUp.
    EXPECT_EQ(Value(kTelLine), 12);
}

// A model that offers the extended job items, while the test runs.
class ExtendedItemsTest : public JobCodeTest {
protected:
    void SetUp() override {
        JobCodeTest::SetUp();
        OfferModelFeature(kFeatureExtendedJobControl, true);
    }
    // The offer is kept in a variable of the whole test program, so it would reach later tests if
    // it were not withdrawn. GoogleTest runs TearDown even after a fatal failure in SetUp or in
    // the test body.
    void TearDown() override {
        OfferModelFeature(kFeatureExtendedJobControl, false);
        JobCodeTest::TearDown();
    }
    void SetSecureMode(DWORD mode) {
        WCHAR name[] = u"AuthenticationSecureMode";
        ASSERT_EQ(SetPrinterDataW(printer_, name, REG_DWORD, reinterpret_cast<LPBYTE>(&mode), sizeof mode),
                  static_cast<DWORD>(ERROR_SUCCESS));
    }
    // The log lists the kinds of credential object in the order they were created, so "4,1" means
    // a kind 4 object followed by a kind 1 object. Empty means that none was created.
    std::u16string CredentialKinds() {
        WCHAR value[64] = {};
        GetPrivateProfileStringW(u"Credential", u"JcCredentialCreate", u"", value, 64,
                                 (std::u16string(tavl::test::kSystemFolder) + u"ZORJC32L.ini").c_str());
        return value;
    }
    // What the library's credential interface makes of the password: sealed (keyed with the user
    // name and network key when given), then printable.
    static std::u16string CredentialForm(const char* password, const char* userName, const char* networkKey) {
        // The expected form is computed with the library itself, loaded from the driver folder, so
        // the tests need no literal copy of a sealed password.
        HMODULE module = LoadLibraryW((std::u16string(tavl::test::kDriverFolder) + u"ZORJC32.DLL").c_str());
        auto get = module ? reinterpret_cast<JcGetInterfaceEntry>(GetProcAddress(module, kJcGetInterfaceName)) : nullptr;
        JobControlInterface* table = nullptr;
        // This text stays as the result when a step fails. If that happens for both forms they
        // come out equal, and the ASSERT_NE in the credential test stops it.
        std::u16string form = u"<none>";
        if (get && get(kJcCredentialInterface, &table) == 0 && table) {
            const auto* credentials = reinterpret_cast<const JcCredentialInterface*>(table);
            uint32_t sealing = 0, printable = 0, needed = 0;
            char sealed[512] = {}, out[512] = {};
            // The chain stops at the first step that fails. A user name selects the keyed kind and
            // adds the key step. The first pass writes the sealed bytes and their count into
            // needed, and the second pass takes needed - 1 of them as its input.
            const bool made =
                credentials->JcCredentialCreate(userName ? kJcCredentialKeyed : kJcCredentialSealed, &sealing) == 0 &&
                (!userName || credentials->JcCredentialKey(sealing, userName, networkKey) == 0) &&
                credentials->JcCredentialPass(sealing, password, static_cast<uint32_t>(std::strlen(password)), sealed,
                                              sizeof sealed, &needed) == 0 &&
                credentials->JcCredentialCreate(kJcCredentialPrintable, &printable) == 0 &&
                credentials->JcCredentialPass(printable, sealed, needed - 1, out, sizeof out, &needed) == 0;
            if (made) form = std::u16string(out, out + std::strlen(out));
            credentials->JcCredentialDestroy(sealing);
            credentials->JcCredentialDestroy(printable);
        }
        // By now the form has been copied into a string of its own, so nothing returned points
        // into the library.
        if (module) FreeLibrary(module);
        return form;
    }
};

// On a model with the extended items the job carries the authentication user and network key as
// the provider has them, and the password in the form the credential interface gives it (never the
// clear text): sealed without a key, or keyed with the user and network key in secure mode.
TEST_F(ExtendedItemsTest, ThePasswordTakesTheCredentialPath) {
    InstallInSystemFolder();
    Store store = OpenStore();
    store.Set(Printer(), 9, u"alice");
    store.Set(Printer(), 10, u"s3cret");
    store.Set(Printer(), 11, u"net");
    // Secure mode 0 should create the sealed object and then the printable one, and mode 1 the
    // keyed object and then the printable one. CredentialForm takes the same two steps to build
    // the expected password.
    const struct {
        DWORD secureMode;
        const char16_t* kinds;
        std::u16string form;
    } rows[] = {
        {0, u"4,1", CredentialForm("s3cret", nullptr, nullptr)},
        {1, u"2,1", CredentialForm("s3cret", "alice", "net")},
    };
    // If both forms were equal, the comparison in the loop could not tell whether secure mode had
    // any effect.
    ASSERT_NE(rows[0].form, rows[1].form);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.secureMode);
        SetSecureMode(row.secureMode);
        DeleteFileW((std::u16string(tavl::test::kSystemFolder) + u"ZORJC32L.ini").c_str());
        Impose("[Log]\nCalls=1\n");
        // Both rows fetch the same clear password, so the setting is emptied to keep the first
        // row's form from standing in for the second's.
        SetText(kAuthPassword, u"");
        EXPECT_TRUE(RunJobCodeProvider(context_, printer_, kJobId));
        EXPECT_EQ(Text(kAuthUser), u"alice");
        EXPECT_EQ(Text(kAuthNetworkKey), u"net");
        EXPECT_EQ(CredentialKinds(), row.kinds);
        EXPECT_EQ(Text(kAuthPassword), row.form);
        EXPECT_EQ(Text(kAuthPassword).find(u"s3cret"), std::u16string::npos);
    }
}

// Without the credential interface (or on a model without the extended items) the password is not
// fetched: the job goes out with the password the settings had.
TEST_F(ExtendedItemsTest, WithoutTheCredentialInterfaceThePasswordIsLeftAlone) {
    InstallInSystemFolder();
    Store store = OpenStore();
    store.Set(Printer(), 9, u"alice");
    store.Set(Printer(), 10, u"s3cret");
    // The first two rows take away only the credential interface, so the authentication user still
    // arrives as alice. The third withdraws the extended items as a whole, so that setting keeps
    // its old text too.
    const struct {
        const char* name;
        std::string control;
        bool offered;
        const char16_t* user;
    } rows[] = {
        {"the library refuses interface 385", "[Log]\nCalls=1\n[Fail]\nJCGetInterface385=5\n", true, u"alice"},
        {"the library stops at version 0x103", "[Log]\nCalls=1\n[Interface]\nMaxVersion=0x103\n", true, u"alice"},
        {"a model without the extended items", "[Log]\nCalls=1\n", false, u"kept user"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // This overrides the offer made in SetUp for one row, and TearDown withdraws whatever the
        // last row left.
        OfferModelFeature(kFeatureExtendedJobControl, row.offered);
        DeleteFileW((std::u16string(tavl::test::kSystemFolder) + u"ZORJC32L.ini").c_str());
        Impose(row.control);
        SetText(kAuthUser, u"kept user");
        SetText(kAuthPassword, u"kept");
        // Leaving the password out is no failure: the run still returns true, and the ordinary
        // items such as the user code are delivered.
        EXPECT_TRUE(RunJobCodeProvider(context_, printer_, kJobId));
        EXPECT_EQ(Text(kUserCode), u"1234");
        EXPECT_EQ(Text(kAuthUser), row.user);
        EXPECT_EQ(Text(kAuthPassword), u"kept");
        EXPECT_EQ(CredentialKinds(), u"");
        // It is not enough that the setting keeps its text. The library must not even be asked for
        // type 10 through JcGetValueEx, so the clear password is not read that way and then
        // dropped.
        EXPECT_EQ(AskedUser(u"JcGetValueEx", 10), u"");
    }
}

}  // namespace
}  // namespace tavl::gr::test
