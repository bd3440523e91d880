// The status items the sample model leaves out of its support set, set and read through the TAVLDrv
// exports as an application calls them: the action items, cover and mark sheets, the settings file,
// the user id, the resolution, the anti-copy pattern and printer authentication.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_paths.h"
#include "common/system/registry_values.h"
#include "exclude/api_levels.h"
#include "exclude/api_session.h"
#include "exclude/status/record_layouts.h"
#include "tavldrv_fixture.h"

namespace tavl::test {
namespace {

using exc::AuthenticationModeRecord;
using exc::AuthenticationUserRecord;
using exc::CopyGuardRecord;
using exc::PrintMethodRecord;
using exc::ResolutionRecord;
using exc::SettingsFileRecord;

using Record = std::array<uint32_t, 8>;
using Report = std::array<uint8_t, 64>;

constexpr int kErrorNotAllowed = 7;
constexpr int kErrorFile = 10;
constexpr int kErrorSettingsFile = 1001;

bool HasReportBit(const Report& report, uint32_t id) { return report[(id - 1) >> 3] & (0x80 >> ((id - 1) & 7)); }

template <typename Layout>
Layout MakeRecord(uint32_t version) {
    Layout record;
    std::memset(&record, 0, sizeof record);
    record.version = version;
    return record;
}

template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// The merge and overlay actions as Boolean items of the model.
constexpr char kActionItems[] =
    "\r\n*OpenUI *TPD_MergeAction: Boolean\r\n*DefaultTPD_MergeAction: False\r\n*CloseUI: *TPD_MergeAction\r\n"
    "*OpenUI *TPD_OverlayAction: Boolean\r\n*DefaultTPD_OverlayAction: False\r\n*CloseUI: *TPD_OverlayAction\r\n";

class StatusReach : public TavlDrvApi {
protected:
    void SetUp() override {
        TavlDrvApi::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetModelApiVersion(u"12");
    }
    void TearDown() override {
        if (context_) ClosePrinterContext(context_);
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
        TavlDrvApi::TearDown();
    }

    // A level-12 handle that offers the status ids the sample model leaves out. The model's support
    // set is fixed in the application library, so the handle is given the bits a model offering
    // them would give it; every gate after the front (capabilities, value tests) stays the model's.
    TAVLDrvHandle* Enable(std::initializer_list<uint32_t> statusIds) {
        TAVLDrvHandle* handle = EnableAt(12);
        if (!handle) return nullptr;
        auto* session = reinterpret_cast<exc::ApiSession*>(handle);
        for (const uint32_t id : statusIds) exc::SetIdBit(session->statusBits, exc::kIdBitmapBytes, id);
        return handle;
    }
    std::vector<uint8_t> CurrentDevMode(TAVLDrvHandle* handle) {
        std::vector<uint8_t> bytes(GetFullDevModeSize());
        EXPECT_EQ(drv_.GetDevmode(handle, 4, bytes.data()), static_cast<int>(bytes.size()));
        return bytes;
    }
    template <typename Layout>
    int Set(TAVLDrvHandle* handle, uint32_t id, Layout& record, Report* report = nullptr) {
        return drv_.SetStatus(handle, id, &record, report ? report->data() : nullptr, 0);
    }
    template <typename Layout>
    int Get(TAVLDrvHandle* handle, uint32_t id, Layout& record, uint32_t version = 0) {
        return drv_.GetStatus(handle, id, &record, version);
    }
    uint32_t GetValue(TAVLDrvHandle* handle, uint32_t id) {
        Record record{};
        EXPECT_EQ(Get(handle, id, record), 32) << "get of " << id;
        return record[1];
    }
    int LastError(TAVLDrvHandle* handle) { return drv_.GetLastError(handle); }

    // A set the handle refuses with error: -1, the device mode as before and the report zeroed.
    template <typename Layout>
    void ExpectRefused(TAVLDrvHandle* handle, uint32_t id, Layout record, int error) {
        const std::vector<uint8_t> before = CurrentDevMode(handle);
        Report report;
        report.fill(0xFF);
        EXPECT_EQ(Set(handle, id, record, &report), -1);
        EXPECT_EQ(LastError(handle), error);
        EXPECT_EQ(CurrentDevMode(handle), before);
        EXPECT_EQ(report, Report{});
    }

    // A context of the printer opened in the test, for the settings INI and caller device modes.
    PrinterContext* Context() {
        if (!context_) {
            EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
            context_ = OpenPrinterContext(printer_, printer_, nullptr, 0x200000);
            EXPECT_NE(context_, nullptr);
        }
        return context_;
    }
    // A value of the printer's section of the settings INI ("" when absent).
    std::u16string PrinterIniValue(const char16_t* key) {
        PrinterContext* context = Context();
        WCHAR value[64] = {};
        if (context) GetPrivateProfileStringW(GetPrinterSection(context), key, u"", value, 64, GetSettingsIniPath(context));
        return value;
    }
    // Merges a caller device mode with these settings changed into the handle's (request flag 8).
    void MergeCallerSettings(TAVLDrvHandle* handle, std::initializer_list<std::pair<uint16_t, LONG_PTR>> values) {
        PrinterContext* context = Context();
        ASSERT_NE(context, nullptr);
        for (const auto& [setting, value] : values) SetItemValue(context, setting, value);
        std::vector<uint8_t> merged(GetFullDevModeSize());
        ASSERT_EQ(drv_.GetDevmodeEx(handle, 8, merged.data(), GetContextDevMode(context)->bytes, nullptr),
                  static_cast<int>(merged.size()));
    }
    // The sample settings file made the printer's own (its section and language), with these copies;
    // empty when the sample file does not have the expected lines.
    std::string PrinterSettingsFile(int copies) {
        std::ifstream sample(std::string(TAVL_SOURCE_DIR) + "/samples/TVK7K1P1.tsd", std::ios::binary);
        std::stringstream text;
        text << sample.rdbuf();
        std::string file = text.str();
        const size_t language = file.find("TstLanguage=1\r\n");
        const size_t copiesLine = file.find("dmCopies=1\r\n");
        if (file.rfind("[us]", 0) != 0 || language == std::string::npos || copiesLine == std::string::npos) return {};
        file.replace(copiesLine, 12, "dmCopies=" + std::to_string(copies) + "\r\n");
        file.replace(language, 15, "TstLanguage=" + std::to_string(GetItemValue(Context(), 169)) + "\r\n");
        file.replace(0, 4, "[" + PrinterName() + "]");
        return file;
    }

private:
    HANDLE printer_ = nullptr;
    PrinterContext* context_ = nullptr;
};

// The merge and overlay actions are set, read back and written with the whole action word to the
// action store once verified; the merge action needs the job-binding add-on. The security, proof
// and stored actions have no model item in this model's catalogue, so the model's value test
// refuses them and they keep their values.
TEST_F(StatusReach, ActionItems) {
    ASSERT_TRUE(EditModelDescription([](const std::string& text) { return text + kActionItems; }));
    TAVLDrvHandle* handle = Enable({29, 30, 31, 32, 33});
    ASSERT_NE(handle, nullptr);
    const std::u16string storedBefore = PrinterIniValue(u"tdmAction");
    ASSERT_FALSE(storedBefore.empty());
    const int wordBefore = std::stoi(std::string(storedBefore.begin(), storedBefore.end()));
    const auto stored = [&](int bits) {
        const std::string text = std::to_string(wordBefore | bits);
        return std::u16string(text.begin(), text.end());
    };

    ExpectRefused(handle, 29, Record{1, 1}, kErrorNotAllowed);
    EXPECT_EQ(PrinterIniValue(u"tdmAction"), storedBefore) << "a refused action writes no store";
    const DWORD installed = 1;
    ASSERT_TRUE(WriteMachineRegistryValue(u"Software\\ZORVI\\FeatureBlend\\JobStacker", u"INSTALL_COUNT", &installed,
                                          sizeof installed, REG_DWORD));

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

// A settings file of the printer loads through the exports and the report names the copies item
// it changed; a file of another model is refused with error 1001 and rolled back, and a path that
// is not absolute gives error 10.
TEST_F(StatusReach, SettingsFileLoads) {
    TAVLDrvHandle* handle = Enable({1});
    ASSERT_NE(handle, nullptr);
    const std::string file = PrinterSettingsFile(5);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\settings\\office.tsd", file));
    const size_t machine = file.find("TstMachine=195");
    ASSERT_NE(machine, std::string::npos);
    std::string other = file;
    other.replace(machine, 14, "TstMachine=196");
    other.replace(other.find("dmCopies=5"), 10, "dmCopies=7");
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

    CopyText(record.path, "C:\\settings\\other.tsd");
    ExpectRefused(handle, 1, record, kErrorSettingsFile);
    EXPECT_EQ(GetValue(handle, 9), 5u);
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

// The user id alone: set and read back in the print-method layout with its field bit; a user id
// that is not alphanumeric is refused and keeps the stored one.
TEST_F(StatusReach, UserId) {
    TAVLDrvHandle* handle = Enable({26});
    ASSERT_NE(handle, nullptr);
    auto record = MakeRecord<PrintMethodRecord>(1);
    CopyText(record.userId, "alice7");
    ASSERT_EQ(Set(handle, 26, record), 0) << LastError(handle);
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
        CopyText(record.fontName, "Liberation Sans");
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
