// The status items the sample model leaves out of its support set, set and read through the TAVLDrv
// exports as an application calls them: the action items, cover and mark sheets, the settings file,
// the user id, the resolution, the anti-copy pattern and printer authentication.
#include "status_reach_fixture.h"

namespace tavl::test {
namespace {

// The merge and overlay actions are set, read back and written with the handle's whole action word
// to the action store once verified; the merge action needs the job-binding add-on. The security,
// proof and stored actions have no model item in this model's catalogue, so the model's value test
// refuses them and they keep their values.
TEST_F(StatusReach, ActionItems) {
    constexpr size_t kActionWordOffset = 734;  // tdmActionSecurity .. tdmAction15, one u16
    ASSERT_TRUE(EditModelDescription([](const std::string& text) { return text + kActionItems; }));
    TAVLDrvHandle* handle = Enable({29, 30, 31, 32, 33});
    ASSERT_NE(handle, nullptr);
    const std::u16string storedBefore = PrinterIniValue(u"tdmAction");
    const std::vector<uint8_t> devModeBefore = CurrentDevMode(handle);
    ASSERT_GT(devModeBefore.size(), kActionWordOffset + 1);
    const int wordBefore = devModeBefore[kActionWordOffset] | (devModeBefore[kActionWordOffset + 1] << 8);
    const auto stored = [&](int bits) {
        const std::string text = std::to_string(wordBefore | bits);
        return std::u16string(text.begin(), text.end());
    };

    InstallJobBindingAddOn(0);  // a machine without it
    ASSERT_FALSE(HasFatalFailure());
    ExpectRefused(handle, 29, Record{1, 1}, kErrorNotAllowed);
    EXPECT_EQ(PrinterIniValue(u"tdmAction"), storedBefore) << "a refused action writes no store";
    InstallJobBindingAddOn();
    ASSERT_FALSE(HasFatalFailure());

    const struct {
        uint32_t id;
        int bits;  // the action bits set in the store after the set
    } rows[] = {{29, 1 << 4}, {33, (1 << 4) | (1 << 6)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        Report report;
        report.fill(0xFF);
        Record on{1, 1};
        ASSERT_EQ(Set(handle, row.id, on, &report), 0) << LastError(handle);
        EXPECT_EQ(GetValue(handle, row.id), 1u);
        EXPECT_FALSE(HasReportBit(report, row.id));
        EXPECT_EQ(PrinterIniValue(u"tdmAction"), stored(row.bits));
        ExpectRefused(handle, row.id, Record{1, 2}, kErrorNotAllowed);
        EXPECT_EQ(GetValue(handle, row.id), 1u);
        EXPECT_EQ(PrinterIniValue(u"tdmAction"), stored(row.bits)) << "a refused value leaves the store";
    }
    for (const uint32_t id : {30u, 31u, 32u}) {
        SCOPED_TRACE(id);
        const uint32_t kept = GetValue(handle, id);
        ExpectRefused(handle, id, Record{1, kept ? 0u : 1u}, kErrorNotAllowed);
        EXPECT_EQ(GetValue(handle, id), kept);
    }
    EXPECT_EQ(PrinterIniValue(u"tdmAction"), stored((1 << 4) | (1 << 6)));
}

// The mark-sheet switch as a Boolean item of the model (the model has no mark-sheet or cover type).
constexpr char kMarkSheetSwitch[] =
    "\r\n*OpenUI *TPD_MarkPaper: Boolean\r\n*DefaultTPD_MarkPaper: False\r\n*CloseUI: *TPD_MarkPaper\r\n";

// Cover and mark sheets: a record with its switch off turns the switch off without testing its
// values; a record with its switch on is refused, as this model offers no cover or mark-sheet type.
TEST_F(StatusReach, CoverAndMarkSheetSwitches) {
    ASSERT_TRUE(EditModelDescription([](const std::string& text) { return text + kMarkSheetSwitch; }));
    TAVLDrvHandle* handle = Enable({12, 13});
    ASSERT_NE(handle, nullptr);
    constexpr uint16_t kMarkSwitch = 64;
    MergeCallerSettings(handle, {{kMarkSwitch, 1}});
    const struct {
        uint32_t id;
        uint32_t switchBefore;  // the cover switch has no model item and stays off
    } rows[] = {{12, 0}, {13, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        Record read{};
        ASSERT_EQ(Get(handle, row.id, read), 32);
        ASSERT_EQ(read[7], row.switchBefore);
        ExpectRefused(handle, row.id, Record{1, 1, 1, 0, 0, 0, 0, 1}, kErrorNotAllowed);
        Report report;
        report.fill(0xFF);
        Record off{1, 77, 99, 0, 0, 0, 0, 0};
        ASSERT_EQ(Set(handle, row.id, off, &report), 0) << LastError(handle);
        EXPECT_FALSE(HasReportBit(report, row.id));
        ASSERT_EQ(Get(handle, row.id, read), 32);
        EXPECT_EQ(read[7], 0u);
        EXPECT_EQ(read[1], 0u) << "the values of a record with its switch off are not written";
    }
}

// The resolution by resolution id through the exports: an offered id is set and read back, one the
// model does not offer gives error 7 and one without a row error 100, both rolled back.
TEST_F(StatusReach, ResolutionById) {
    TAVLDrvHandle* handle = Enable({34});
    ASSERT_NE(handle, nullptr);
    for (const uint32_t id : {4u, 3u}) {
        SCOPED_TRACE(id);
        Report report;
        report.fill(0xFF);
        ResolutionRecord record{1, id, {}};
        ASSERT_EQ(Set(handle, 34, record, &report), 0) << LastError(handle);
        EXPECT_FALSE(HasReportBit(report, 34));
        ResolutionRecord read{};
        ASSERT_EQ(Get(handle, 34, read), 32);
        EXPECT_EQ(read.value, id);
    }
    ExpectRefused(handle, 34, ResolutionRecord{1, 1, {}}, kErrorNotAllowed);
    ExpectRefused(handle, 34, ResolutionRecord{1, 999, {}}, TAVLDRV_ERROR_GENERAL);
    ResolutionRecord read{};
    ASSERT_EQ(Get(handle, 34, read), 32);
    EXPECT_EQ(read.value, 3u);
}

// A settings file of the printer loads through the exports: the report names the copies item it
// changed and the user id it brings is stored once the set is verified. A file of another model is
// refused with error 1001 and rolled back, storing nothing; a path that is not absolute gives
// error 10.
TEST_F(StatusReach, SettingsFileLoads) {
    TAVLDrvHandle* handle = Enable({1, 26});
    ASSERT_NE(handle, nullptr);
    const std::string file = PrinterSettingsFile(5, "bob42");
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\settings\\office.tsd", file));
    const size_t machine = file.find("TstMachine=195");
    ASSERT_NE(machine, std::string::npos);
    std::string other = file;
    other.replace(machine, 14, "TstMachine=196");
    other.replace(other.find("dmCopies=5"), 10, "dmCopies=7");
    other.replace(other.find("tdmUserID=bob42"), 15, "tdmUserID=eve");
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\settings\\other.tsd", other));

    ASSERT_EQ(drv_.GetStatus(handle, 9, nullptr, 0), 32);
    ASSERT_EQ(GetValue(handle, 9), 1u);
    auto record = MakeRecord<SettingsFileRecord>(1);
    CopyText(record.path, "C:\\settings\\office.tsd");
    Report report{};
    ASSERT_EQ(Set(handle, 1, record, &report), 0) << LastError(handle);
    EXPECT_EQ(GetValue(handle, 9), 5u);
    EXPECT_TRUE(HasReportBit(report, 9)) << "the copies the file changed are reported";
    EXPECT_FALSE(HasReportBit(report, 1));
    auto user = MakeRecord<PrintMethodRecord>(1);
    ASSERT_EQ(Get(handle, 26, user), 408);
    EXPECT_STREQ(user.userId, "bob42");

    CopyText(record.path, "C:\\settings\\other.tsd");
    ExpectRefused(handle, 1, record, kErrorSettingsFile);
    EXPECT_EQ(GetValue(handle, 9), 5u);
    ASSERT_EQ(Get(handle, 26, user), 408);
    EXPECT_STREQ(user.userId, "bob42");
    CopyText(record.path, "settings\\office.tsd");
    ExpectRefused(handle, 1, record, kErrorFile);
}

// The print methods as a pick item of the model: normal, merge file and overlay.
constexpr char kPrintMethods[] =
    "\r\n*OpenUI *TPD_IDC_SETUP_CHOICE_PRINTTYPE: PickOne\r\n"
    "*TPD_IDC_SETUP_CHOICE_PRINTTYPE IDS_PRINTTYPE_NORMAL: \"\"\r\n"
    "*TPD_IDC_SETUP_CHOICE_PRINTTYPE IDS_PRINTTYPE_MARGE: \"\"\r\n"
    "*TPD_IDC_SETUP_CHOICE_PRINTTYPE IDS_PRINTTYPE_OVERLAY: \"\"\r\n"
    "*DefaultTPD_IDC_SETUP_CHOICE_PRINTTYPE: IDS_PRINTTYPE_NORMAL\r\n"
    "*CloseUI: *TPD_IDC_SETUP_CHOICE_PRINTTYPE\r\n";

// A settings file is not loaded while the print method takes a merge file or an overlay: the set
// is refused and rolled back; back on the normal method the same file loads.
TEST_F(StatusReach, SettingsFileRefusedWhileThePrintMethodUsesAFile) {
    ASSERT_TRUE(EditModelDescription([](const std::string& text) { return text + kPrintMethods; }));
    TAVLDrvHandle* handle = Enable({1, 9, 10});
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\forms\\letter.tpo", "overlay"));
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\settings\\office.tsd", PrinterSettingsFile(5)));
    const struct {
        uint32_t method;
        uint32_t mask;
        const char* merge;
        const char* overlay;
    } methods[] = {{5, 1u << 5, "merge.dat", ""}, {7, 1u << 6, "", "C:\\forms\\letter.tpo"}};
    auto file = MakeRecord<SettingsFileRecord>(1);
    CopyText(file.path, "C:\\settings\\office.tsd");
    for (const auto& row : methods) {
        SCOPED_TRACE(row.method);
        auto method = MakeRecord<PrintMethodRecord>(2);
        method.method = row.method;
        method.fieldMask = row.mask;
        CopyText(method.mergeFileName, row.merge);
        CopyText(method.overlayPath, row.overlay);
        ASSERT_EQ(Set(handle, 10, method), 0) << LastError(handle);
        ExpectRefused(handle, 1, file, kErrorNotAllowed);
    }
    auto normal = MakeRecord<PrintMethodRecord>(2);
    ASSERT_EQ(Set(handle, 10, normal), 0) << LastError(handle);
    EXPECT_EQ(GetValue(handle, 9), 1u);
    EXPECT_EQ(Set(handle, 1, file), 0) << LastError(handle);
    EXPECT_EQ(GetValue(handle, 9), 5u);
}

// An overlay path may climb with ".." components; a control byte in it is refused and keeps the
// stored method.
TEST_F(StatusReach, OverlayPathTakesDotDotComponents) {
    ASSERT_TRUE(EditModelDescription([](const std::string& text) { return text + kPrintMethods; }));
    TAVLDrvHandle* handle = Enable({9, 10});
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\forms\\letter.tpo", "overlay"));
    auto method = MakeRecord<PrintMethodRecord>(2);
    method.method = 7;
    method.fieldMask = 1u << 6;
    CopyText(method.overlayPath, "C:\\forms\\old\\..\\letter.tpo");
    ASSERT_EQ(Set(handle, 10, method), 0) << LastError(handle);
    auto read = MakeRecord<PrintMethodRecord>(2);
    ASSERT_GT(Get(handle, 10, read), 0);
    EXPECT_EQ(read.method, 7u);
    auto normal = MakeRecord<PrintMethodRecord>(2);
    ASSERT_EQ(Set(handle, 10, normal), 0) << LastError(handle);
    CopyText(method.overlayPath, "C:\\forms\\let\tter.tpo");
    ExpectRefused(handle, 10, method, kErrorNotAllowed);
    read = MakeRecord<PrintMethodRecord>(2);
    ASSERT_GT(Get(handle, 10, read), 0);
    EXPECT_EQ(read.method, normal.method);
}

// The user id alone: set and read back in the print-method layout with its field bit, and reported
// as a change of the print method; a user id that is not alphanumeric is refused and keeps the
// stored one.
TEST_F(StatusReach, UserId) {
    TAVLDrvHandle* handle = Enable({26});
    ASSERT_NE(handle, nullptr);
    auto record = MakeRecord<PrintMethodRecord>(1);
    CopyText(record.userId, "alice7");
    Report report{};
    ASSERT_EQ(Set(handle, 26, record, &report), 0) << LastError(handle);
    EXPECT_TRUE(HasReportBit(report, 10)) << "the print method's user id changed";
    EXPECT_FALSE(HasReportBit(report, 26));
    auto read = MakeRecord<PrintMethodRecord>(1);
    ASSERT_EQ(Get(handle, 26, read), 408);
    EXPECT_EQ(read.fieldMask, 1u);
    EXPECT_STREQ(read.userId, "alice7");

    CopyText(record.userId, "al ice");
    ExpectRefused(handle, 26, record, kErrorNotAllowed);
    ASSERT_EQ(Get(handle, 26, read), 408);
    EXPECT_STREQ(read.userId, "alice7");

    CopyText(record.userId, "");
    ASSERT_EQ(Set(handle, 26, record), 0);
    read = MakeRecord<PrintMethodRecord>(1);
    ASSERT_EQ(Get(handle, 26, read), 408);
    EXPECT_EQ(read.fieldMask, 0u);
    EXPECT_STREQ(read.userId, "");
}

// The anti-copy pattern on a model without copy guard: off is taken, any other mode is refused and
// rolled back, and the get answers nothing without the model's capability.
TEST_F(StatusReach, CopyGuardWithoutTheModelsSupport) {
    TAVLDrvHandle* handle = Enable({55});
    ASSERT_NE(handle, nullptr);
    auto off = MakeRecord<CopyGuardRecord>(1);
    ASSERT_EQ(Set(handle, 55, off), 0) << LastError(handle);
    for (const uint32_t mode : {1u, 2u, 3u}) {
        SCOPED_TRACE(mode);
        auto record = MakeRecord<CopyGuardRecord>(1);
        record.mode = mode;
        record.fontSize = 48;
        CopyText(record.text, "COPY");
        CopyText(record.fontName, "Arial");
        ExpectRefused(handle, 55, record, kErrorNotAllowed);
    }
    auto read = MakeRecord<CopyGuardRecord>(1);
    EXPECT_EQ(Get(handle, 55, read), -1);
    EXPECT_EQ(LastError(handle), TAVLDRV_ERROR_GENERAL);
}

// Printer authentication on a model without its items: the user and mode items are refused before
// any check of their fields (the capabilities they need answer 0), and the gets answer the mode
// only: no user name, password or key comes back.
TEST_F(StatusReach, AuthenticationWithoutTheModelsItems) {
    TAVLDrvHandle* handle = Enable({54, 59, 60});
    ASSERT_NE(handle, nullptr);
    auto user = MakeRecord<AuthenticationUserRecord>(1);
    CopyText(user.userName, "alice");
    CopyText(user.password, "secret");
    ExpectRefused(handle, 59, user, kErrorNotAllowed);
    for (const uint32_t mode : {0u, 1u, 2u}) {
        SCOPED_TRACE(mode);
        auto record = MakeRecord<AuthenticationModeRecord>(1);
        record.mode = mode;
        CopyText(record.networkKey, "key");
        ExpectRefused(handle, 60, record, kErrorNotAllowed);
    }

    AuthenticationUserRecord readUser;
    std::memset(&readUser, 0xCC, sizeof readUser);
    ASSERT_EQ(Get(handle, 59, readUser), 524);
    EXPECT_EQ(readUser.version, 1u);
    EXPECT_EQ(readUser.mode, 0u);
    EXPECT_EQ(static_cast<uint8_t>(readUser.userName[0]), 0xCC);
    EXPECT_EQ(static_cast<uint8_t>(readUser.password[0]), 0xCC);
    AuthenticationModeRecord readMode;
    std::memset(&readMode, 0xCC, sizeof readMode);
    ASSERT_EQ(Get(handle, 60, readMode), 44);
    EXPECT_EQ(readMode.mode, 0u);
    EXPECT_EQ(static_cast<uint8_t>(readMode.networkKey[0]), 0xCC);
    Record mode{};
    EXPECT_EQ(Get(handle, 54, mode), -1) << "the get-only mode needs the model's authentication capability";
}

}  // namespace
}  // namespace tavl::test
