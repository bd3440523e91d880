// The job values exchanged with the job-control library stand-in, both ways, and its failure answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/devmode/devmode_steps.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/dm_state_flags.h"
#include "common/job_control/job_control.h"
#include "common/job_control/job_control_steps.h"
#include "common/job_control/job_control_fixture.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

using test::kJobPassword;
using test::kStoredPassword;

// Drives the driver's job-control calls against a printer's store and checks both ends: the
// settings in context_ through Text and Value, and the store through the fixture's Store, which
// loads the library by itself. Export and Import each do their work in one call, while
// WriteJobControlItems and SendJobControlCode act only between BeginJobControlSession and
// EndJobControlSession. The store has to be prepared first, or an export or import answers
// kJcOpenFailed. Failures are produced by moving or deleting the library file, or by lines that
// Impose writes to its control file.
constexpr uint16_t kUserCode = 203;
// These are setting ids, and the store numbers its items differently: the user code is setting 203
// but item type 1, the fax line setting 232 but type 7.
constexpr uint16_t kDocumentName = 206;
constexpr uint16_t kFaxNumber = 231;
constexpr uint16_t kFaxLine = 232;

class JobControlExchange : public test::JobControlTest {
protected:
    // Each value differs from the others, so a value that lands in the wrong item shows up in a
    // comparison. The codes and passwords are text, which keeps the leading zero of "0815"; only
    // the fax line is a number.
    void FillUserValues() {
        SetText(kUserCode, u"1234");
        SetText(kSettingOwnerName, u"Ann Example");
        SetText(kSettingUserId, u"ann01");
        SetText(kDocumentName, u"Report");
        SetText(kJobPassword, u"4711");
        SetText(kStoredPassword, u"0815");
        SetText(kFaxNumber, u"0123456789");
        SetValue(kFaxLine, 3);
    }
    void ClearUserValues() { ClearJobControlItems(context_, kJobUserValuesAndCode | kJobFaxNumber | kJobFaxLine); }
    // The library gone from both folders it is loaded from.
    void RemoveLibrary() {
        // Both copies have to go, because the driver accepts the library from either folder. The
        // fixture's OpenStore loads the driver folder's copy, so it cannot be used after this.
        std::filesystem::remove(machine_.HostPath(std::u16string(test::kDriverFolder) + u"ZORJC32.DLL"));
        std::filesystem::remove(machine_.HostPath(std::u16string(test::kSystemFolder) + u"ZORJC32.DLL"));
    }
};

TEST_F(JobControlExchange, ValuesGoToTheStoreAndComeBack) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    FillUserValues();
    constexpr uint32_t kAll = kJobUserValuesAndCode | kJobFaxNumber | kJobFaxLine;
    EXPECT_EQ(ExportJobControlItems(context_, kAll), 0u);
    auto store = OpenStore();
    ASSERT_TRUE(store.Loaded());
    EXPECT_EQ(store.Get(Printer(), 2), u"Ann Example");
    EXPECT_EQ(store.Get(Printer(), 7), u"3");  // the fax line as decimal text

    // Emptied first, so that the values compared after the import can only have come from the
    // store.
    ClearUserValues();
    EXPECT_EQ(Text(kSettingOwnerName), u"");
    EXPECT_EQ(Value(kFaxLine), 0);
    EXPECT_EQ(ImportJobControlItems(context_, kAll), 0u);
    EXPECT_EQ(Text(kUserCode), u"1234");
    EXPECT_EQ(Text(kSettingOwnerName), u"Ann Example");
    EXPECT_EQ(Text(kSettingUserId), u"ann01");
    EXPECT_EQ(Text(kDocumentName), u"Report");
    EXPECT_EQ(Text(kJobPassword), u"4711");
    EXPECT_EQ(Text(kStoredPassword), u"0815");
    EXPECT_EQ(Text(kFaxNumber), u"0123456789");
    EXPECT_EQ(Value(kFaxLine), 3);
}

TEST_F(JobControlExchange, TheUsualMaskLeavesTheFaxValuesAndTheExtendedBitsDoNothing) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    FillUserValues();
    EXPECT_EQ(ExportJobControlItems(context_, kJobUserValuesAndCode), 0u);
    auto store = OpenStore();
    EXPECT_EQ(store.Get(Printer(), 6), u"<none>");
    EXPECT_EQ(store.Get(Printer(), 8), u"0815");
    EXPECT_EQ(store.Get(Printer(), 9), u"<none>");  // no extended items on this model
}

TEST_F(JobControlExchange, AStoreWithoutAValueLeavesTheSettings) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    FillUserValues();
    // Nothing was exported, so the prepared store is empty. The import still answers 0, and a
    // missing item does not blank the setting it would have filled.
    EXPECT_EQ(ImportJobControlItems(context_, kJobUserValuesAndCode), 0u);
    EXPECT_EQ(Text(kSettingOwnerName), u"Ann Example");
    EXPECT_EQ(Text(kUserCode), u"1234");
}

TEST_F(JobControlExchange, AStoreThatCannotBeOpenedMovesNothing) {
    FillUserValues();
    // Both flags are turned on here so that the failed import can be seen to turn them off.
    SetDmUserCodeDllOn(context_);
    SetDmUserCodeDll2On(context_);
    EXPECT_EQ(ProbeJobControlStore(context_), 0);
    EXPECT_EQ(ExportJobControlItems(context_, kJobUserValues), kJcOpenFailed);
    EXPECT_EQ(ImportJobControlItems(context_, kJobUserValues), kJcOpenFailed);
    EXPECT_EQ(Text(kSettingOwnerName), u"Ann Example");
    // The import still turns the user-code flags off.
    EXPECT_EQ(GetProviderUserCodeFlag(context_), 0);
    EXPECT_EQ(context_->devMode->bytes[devmode::kStateProviderMirror], 0);
    // Preparing is what makes the store usable: the same probe that gave 0 above gives 1 after it.
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    EXPECT_EQ(ProbeJobControlStore(context_), 1);
}

TEST_F(JobControlExchange, FailuresTheLibraryIsToldToAnswer) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    FillUserValues();
    ASSERT_EQ(ExportJobControlItems(context_, kJobOwnerName), 0u);
    // The store now holds "Ann Example" and the setting "Local", so an import that got through
    // despite an imposed failure would change the text.
    SetText(kSettingOwnerName, u"Local");
    struct Case {
        const char* control;
        // A failure to get the interface or open the store is returned to the caller. A failure on
        // a single value is not: the import answers 0 and the setting keeps its text.
        uint32_t importCode;
    } cases[] = {
        {"[Fail]\nJCGetInterface=5\n", 5},
        {"[Fail]\nJcOpen=0x20000000\n", kJcOpenFailed},
        {"[Fail]\nJcQueryValueInfo=31\n", 0},
        {"[Fail]\nJcGetValue=13\n", 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.control);
        Impose(row.control);
        EXPECT_EQ(ImportJobControlItems(context_, kJobOwnerName), row.importCode);
        EXPECT_EQ(Text(kSettingOwnerName), u"Local");
        EXPECT_EQ(GetJobControlClient(context_).module, nullptr);  // unloaded in every case
    }
    // With the imposed answers gone the same import succeeds, which shows that the stored value
    // outlived the failures above.
    Impose("");
    EXPECT_EQ(ImportJobControlItems(context_, kJobOwnerName), 0u);
    EXPECT_EQ(Text(kSettingOwnerName), u"Ann Example");
}

TEST_F(JobControlExchange, AMissingLibraryFailsQuietly) {
    RemoveLibrary();
    FillUserValues();
    EXPECT_EQ(ExportJobControlItems(context_, kJobUserValues), static_cast<uint32_t>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(ImportJobControlItems(context_, kJobUserValues), static_cast<uint32_t>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(Text(kSettingOwnerName), u"Ann Example");
    // The probe has no separate answer for a missing library: it gives 0, as it does for a store
    // that was never prepared.
    EXPECT_EQ(ProbeJobControlStore(context_), 0);
}

// The library is taken by its full path from the driver folder or the system folder, never from
// another folder a search order would look in.
TEST_F(JobControlExchange, TheLibraryIsLoadedOnlyFromTheDriverOrSystemFolder) {
    // The system folder's copy goes first, leaving a single file to move about. Otherwise the
    // driver could fall back on that copy and the first check would prove nothing.
    std::filesystem::remove(machine_.HostPath(std::u16string(test::kSystemFolder) + u"ZORJC32.DLL"));
    const std::string installed = machine_.HostPath(std::u16string(test::kDriverFolder) + u"ZORJC32.DLL");
    const std::string windows = machine_.HostPath(u"C:\\WINDOWS") + "/ZORJC32.DLL";
    std::filesystem::rename(installed, windows);
    EXPECT_EQ(PrepareJobControlStore(context_), static_cast<uint32_t>(ERROR_MOD_NOT_FOUND));
    // The same file is accepted once it lies in the system folder, so the refusal above was about
    // its place and not its content.
    std::filesystem::rename(windows, machine_.HostPath(u"C:\\WINDOWS\\system32") + "/ZORJC32.DLL");
    EXPECT_EQ(PrepareJobControlStore(context_), 0u);
    EXPECT_EQ(ProbeJobControlStore(context_), 1);
}

TEST_F(JobControlExchange, InterfaceVersion101SendsNoDriverFacts) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    Impose("[Interface]\nMaxVersion=0x101\n");
    EXPECT_EQ(ExportJobControlItems(context_, kJobDriverFacts), 0u);
    // Store asks for kJcVersion104, so the cap on the version is lifted before the store is
    // opened. The export under the cap answered 0 although it wrote nothing, hence the look into
    // the store itself.
    Impose("");
    auto store = OpenStore();
    ASSERT_TRUE(store.Loaded());
    EXPECT_EQ(store.Get(Printer(), 256), u"<none>");
    EXPECT_EQ(ExportJobControlItems(context_, kJobDriverFacts), 0u);
    EXPECT_EQ(store.Get(Printer(), 256), u"TAVR");
    EXPECT_EQ(store.Get(Printer(), 257), Text(1084));
    // GetNumber gives 0xFFFFFFFF when nothing could be read, so a missing item cannot pass for 9.
    // A language id keeps its sublanguage above the low ten bits: 0x0409 would be English with
    // sublanguage 1.
    EXPECT_EQ(store.GetNumber(Printer(), 258), 0x0009u);  // English: its language row has no sublanguage
}

TEST_F(JobControlExchange, AStoredTextLongerThanTheItemIsCut) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    auto store = OpenStore();
    // Twenty characters for an item that keeps eight: the import cuts the text to "12345678" and
    // still answers 0.
    store.Set(Printer(), 1, u"12345678901234567890");
    store.Set(Printer(), 7, u"12");
    EXPECT_EQ(ImportJobControlItems(context_, kJobUserCode | kJobFaxLine), 0u);
    EXPECT_EQ(Text(kUserCode), u"12345678");
    EXPECT_EQ(Value(kFaxLine), 12);
}

TEST_F(JobControlExchange, ResetSendsTheCompiledDefaultAndClearSendsNothing) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    SetValue(kFaxLine, 7);
    ClearJobControlItems(context_, kJobFaxLine);
    EXPECT_EQ(Value(kFaxLine), 0);
    auto store = OpenStore();
    EXPECT_EQ(store.Get(Printer(), 7), u"<none>");

    // Set to 7 again because the clear left 0; the reset is then seen to replace a value of its
    // own.
    SetValue(kFaxLine, 7);
    BeginJobControlSession(context_);
    ResetJobControlItems(context_, kJobFaxLine);
    EndJobControlSession(context_);
    // Looked up rather than written out, so the test follows the compiled default if that changes.
    // The store holds it as decimal text, hence the conversion below.
    const auto fallback = static_cast<LONG_PTR>(GetImageItemDefault(context_, kFaxLine));
    EXPECT_EQ(Value(kFaxLine), fallback);
    EXPECT_EQ(store.Get(Printer(), 7), WideFromUtf8(std::to_string(fallback)));
}

TEST_F(JobControlExchange, ASessionReadsTheUserCodeAndWritesTheOtherValues) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    auto store = OpenStore();
    store.Set(Printer(), 1, u"999");
    FillUserValues();
    BeginJobControlSession(context_);
    // The store's "999" replaces the "1234" that FillUserValues put in the setting. The write that
    // follows takes kJobUserValues, which leaves the user code out.
    ReadJobControlItems(context_, kJobUserCode);
    EXPECT_EQ(WriteJobControlItems(context_, kJobUserValues), 0u);
    EndJobControlSession(context_);
    EndJobControlSession(context_);  // twice is harmless
    EXPECT_EQ(Text(kUserCode), u"999");
    EXPECT_EQ(store.Get(Printer(), 2), u"Ann Example");
    // Without a session the steps do nothing.
    EXPECT_EQ(SendJobControlCode(context_, 9), 0u);
    EXPECT_EQ(WriteJobControlItems(context_, kJobUserCode), 0u);
    EXPECT_EQ(store.Get(Printer(), 1), u"999");
}

TEST_F(JobControlExchange, ControlCodeNineForgetsTheAuthenticationUserName) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    auto store = OpenStore();
    // The two nines are unrelated: here 9 is an item type, while in SendJobControlCode it is a
    // control code.
    store.Set(Printer(), 9, u"ann");
    // Outside a session SendJobControlCode also answers 0 but does nothing, so the proof is the
    // item's absence afterwards, not the return value.
    BeginJobControlSession(context_);
    EXPECT_EQ(SendJobControlCode(context_, 9), 0u);
    EndJobControlSession(context_);
    EXPECT_EQ(store.Get(Printer(), 9), u"<none>");
}

TEST_F(JobControlExchange, DriverFactsAreNeverReadFromTheStore) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    BeginJobControlSession(context_);
    // Types 256 to 258 are ones the export of driver facts writes; reading them back is refused by
    // type, and 12 gets the same answer.
    for (uint32_t type : {256u, 257u, 258u, 12u}) EXPECT_EQ(GetJobControlItem(context_, type), kJcBadItemType) << type;
    EndJobControlSession(context_);
}

TEST_F(JobControlExchange, InstallSyncPreparesTheStoreAndSendsTheDriverFacts) {
    EXPECT_EQ(ProbeJobControlStore(context_), 0);
    // No PrepareJobControlStore call comes before this: the sync alone takes the probe from 0 to
    // 1.
    SyncJobControlAtInstall(context_);
    EXPECT_EQ(ProbeJobControlStore(context_), 1);
    auto store = OpenStore();
    EXPECT_EQ(store.Get(Printer(), 256), u"TAVR");
}

TEST_F(JobControlExchange, TheStoreFileHoldsNoValueInTheClear) {
    ASSERT_EQ(PrepareJobControlStore(context_), 0u);
    SetText(kJobPassword, u"Zq#xyWv");  // letters no hex text can contain
    SetText(kSettingOwnerName, u"Quigley");
    ASSERT_EQ(ExportJobControlItems(context_, kJobPassword | kJobOwnerName), 0u);
    const std::string file = machine_.ReadHostFile(u"C:\\Users\\user\\AppData\\Local\\ZORVI\\ZORJC32.ini");
    // Guards the searches below, which an empty or unwritten file would pass as well.
    ASSERT_NE(file.find("Item3="), std::string::npos);
    EXPECT_EQ(file.find("Zq#xyWv"), std::string::npos);
    EXPECT_EQ(file.find("Quigley"), std::string::npos);
    EXPECT_EQ(OpenStore().Get(Printer(), 3), u"Zq#xyWv");
}

}  // namespace
}  // namespace tavl
