// The status items with records of their own that the sample model keeps out of its supported set
// (settings file, user id, resolution, anti-copy pattern, authentication), set and read through the
// status dispatcher of the application library's code, on the installed sample printer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/pageless_feature_modules.h"
#include "common/files/settings_folders.h"
#include "common/library_variant/library_variant.h"
#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/system/printer_paths.h"
#include "exclude/api_session.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/status_items.h"
#include "exclude/status/status_values.h"
#include "machine_setup.h"
#include "platform/spooler/winspool.h"
#include "status_record_helpers.h"
#include "support/test_machine.h"
#include "tavl/tavldrv.h"

namespace tavl::test {
namespace {

using exc::AuthenticationModeRecord;
using exc::AuthenticationUserRecord;
using exc::CopyGuardRecord;
using exc::PrintMethodRecord;
using exc::ResolutionRecord;
using exc::SettingsFileRecord;

std::string PrinterNameA() {
    const std::u16string wide(setup::kSamplePrinterName);
    return std::string(wide.begin(), wide.end());
}

class RecordDispatch : public testing::Test {
protected:
    void SetUp() override {
        // The application library's own builds of the common routines, as tavlexc installs them.
        InstallLibraryVariant(&ApplicationLibraryVariant());
        InstallFeatureModuleTable(&PagelessFeatureModules());
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
        ASSERT_TRUE(CreateSettingsRootDirectory(printer));
        WCHAR path[261] = {};
        CopyModelIniPath(printer, path);
        ClosePrinter(printer);
        ASSERT_TRUE(WritePrivateProfileStringW(u"TAVLAPI", u"TAVLAPIVer", u"12", path));
        ASSERT_EQ(TAVLDrvCheckAPIVer(PrinterNameA().c_str()), 12);
        handle_ = TAVLDrvEnable(PrinterNameA().c_str());
        ASSERT_NE(handle_, nullptr);
        const TAVLDrvVersion version{0, 12};
        ASSERT_EQ(TAVLDrvInit(handle_, &version), 1);
    }
    void TearDown() override {
        if (handle_) TAVLDrvDisable(handle_);
        InstallLibraryVariant(&InterfaceLibraryVariant());
        InstallFeatureModuleTable(nullptr);
    }

    exc::ApiSession* Session() { return reinterpret_cast<exc::ApiSession*>(handle_); }
    template <typename Record>
    int Set(uint32_t id, Record& record) {
        return exc::SetStatusItem(Session(), id, reinterpret_cast<uint8_t*>(&record), nullptr, 0);
    }
    template <typename Record>
    int Get(uint32_t id, Record& record, uint32_t version = 0) {
        return exc::GetStatusItem(Session(), id, reinterpret_cast<uint8_t*>(&record), version);
    }
    int LastError() { return TAVLDrvGetLastError(handle_); }
    uint32_t Copies() {
        uint32_t record[8] = {1};
        EXPECT_EQ(exc::GetStatusItem(Session(), 9, reinterpret_cast<uint8_t*>(record), 0), 32);
        return record[1];
    }

    TestMachine machine_;
    TAVLDrvHandle* handle_ = nullptr;
};

// The resolution by resolution id: an offered id is set and read back as its id; an id whose
// resolution the model does not offer is refused with error 7, an id without a row with error 100.
TEST_F(RecordDispatch, ResolutionById) {
    const struct {
        uint32_t id;
        int result;
        int error;
    } rows[] = {{4, 0, 0}, {3, 0, 0}, {1, -1, kErrorNotAllowed}, {999, -1, TAVLDRV_ERROR_GENERAL}};
    uint32_t expected = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        ResolutionRecord record{1, row.id, {}};
        EXPECT_EQ(Set(34, record), row.result);
        if (row.result == 0) {
            expected = row.id;
        } else {
            EXPECT_EQ(LastError(), row.error);
        }
        ResolutionRecord read{};
        ASSERT_EQ(Get(34, read), 32);
        EXPECT_EQ(read.value, expected);
    }
}

// A settings-file path must be an absolute path of an existing file: relative, missing, folder,
// over-long and empty paths give error 10 and change nothing.
TEST_F(RecordDispatch, SettingsFilePaths) {
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\settings\\mine.tsd", "[x]\r\n"));
    const std::string longPath = "C:\\" + std::string(258, 'a');
    const char* paths[] = {"settings\\mine.tsd", "mine.tsd", "C:\\settings\\missing.tsd", "C:\\settings",
                           longPath.c_str(), ""};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        auto record = MakeRecord<SettingsFileRecord>(1);
        CopyText(record.path, path);
        EXPECT_EQ(Set(1, record), -1);
        EXPECT_EQ(LastError(), kErrorFile);
        EXPECT_EQ(Get(1, record), -1);
        EXPECT_EQ(LastError(), kErrorFile);
    }
}

// A settings file of the printer is loaded into the settings; its get reads the name and comment
// (backslash-n becoming a line break) and leaves the settings as they were.
TEST_F(RecordDispatch, SettingsFileLoadsAndNames) {
    // The printer's whole settings as a save of them writes them (with the printer's language), made
    // the printer's own: its section.
    PrinterContext* context = Session()->context;
    ASSERT_TRUE(SaveSettingsFile(context->printer, u"C:\\whole.tst", 0, context));
    std::string file = machine_.ReadHostFile(u"C:\\whole.tst");
    ASSERT_EQ(file.rfind("[", 0), 0u);
    file.replace(0, file.find(']') + 1, "[" + PrinterNameA() + "]");
    const size_t copies = file.find("dmCopies=1\r\n");
    ASSERT_NE(copies, std::string::npos);
    file.replace(copies, 12, "dmCopies=5\r\nwdmPresetName=Office\r\nwdmPresetComment=first\\nsecond\r\n");
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\settings\\office.tsd", file));

    auto record = MakeRecord<SettingsFileRecord>(1);
    CopyText(record.path, "C:\\settings\\office.tsd");
    ASSERT_EQ(Copies(), 1u);
    ASSERT_EQ(Get(1, record), 824) << LastError();
    EXPECT_STREQ(record.presetName, "Office");
    EXPECT_STREQ(record.presetComment, "first\r\nsecond");
    EXPECT_EQ(Copies(), 1u) << "the get leaves the settings as they were";
    ASSERT_EQ(Set(1, record), 0) << LastError();
    EXPECT_EQ(Copies(), 5u);

    // A file of another model is refused with error 1001, and the settings stay as they were.
    const size_t machine = file.find("TstMachine=195");
    ASSERT_NE(machine, std::string::npos);
    file.replace(machine, 14, "TstMachine=196");
    file.replace(file.find("dmCopies=5"), 10, "dmCopies=7");
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\settings\\other.tsd", file));
    CopyText(record.path, "C:\\settings\\other.tsd");
    EXPECT_EQ(Set(1, record), -1);
    EXPECT_EQ(LastError(), 1001);
    EXPECT_EQ(Copies(), 5u);
    EXPECT_EQ(Get(1, record), -1);
    EXPECT_EQ(LastError(), 1001);
}

// The user id alone: alphanumeric, up to eight characters.
TEST_F(RecordDispatch, UserId) {
    const struct {
        const char* id;
        int result;
    } rows[] = {{"alice7", 0}, {"", 0}, {"al ice", -1}, {"a\"b", -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        auto record = MakeRecord<PrintMethodRecord>(1);
        CopyText(record.userId, row.id);
        EXPECT_EQ(Set(26, record), row.result);
    }
    auto full = MakeRecord<PrintMethodRecord>(1);
    std::memset(full.userId, 'a', sizeof full.userId);
    EXPECT_EQ(Set(26, full), -1) << "nine characters without a terminator";
}

// The anti-copy pattern: off is always taken; copy guard only is read back and refused on a model
// without it; unknown modes are refused, and a pattern text needs an installed font.
TEST_F(RecordDispatch, CopyGuardModes) {
    const struct {
        uint32_t mode;
        const char* font;
        int result;
        int error;
    } rows[] = {
        {1, "", -1, kErrorNotAllowed},  // the model has no copy guard: the re-merge clears it again
        {0, "", 0, 0},
        {4, "", -1, kErrorNotAllowed},
        {3, "No Such Face", -1, kErrorFont},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        auto record = MakeRecord<CopyGuardRecord>(1);
        record.mode = row.mode;
        CopyText(record.text, "COPY");
        CopyText(record.fontName, row.font);
        EXPECT_EQ(Set(55, record), row.result);
        if (row.result < 0) {
            EXPECT_EQ(LastError(), row.error);
        }
    }
}

// Authentication: without the model's authentication settings both items are refused, and their
// gets answer the mode only: no user name, password or key comes back.
TEST_F(RecordDispatch, AuthenticationGivesNoSecrets) {
    auto user = MakeRecord<AuthenticationUserRecord>(1);
    CopyText(user.userName, "alice");
    CopyText(user.password, "secret");
    EXPECT_EQ(Set(59, user), -1);
    EXPECT_EQ(LastError(), kErrorNotAllowed);
    auto mode = MakeRecord<AuthenticationModeRecord>(1);
    mode.mode = 1;
    EXPECT_EQ(Set(60, mode), -1);
    EXPECT_EQ(LastError(), kErrorNotAllowed);

    AuthenticationUserRecord readUser;
    std::memset(&readUser, 0xCC, sizeof readUser);
    ASSERT_EQ(Get(59, readUser), 524);
    EXPECT_EQ(readUser.mode, 0u);
    EXPECT_EQ(static_cast<uint8_t>(readUser.userName[0]), 0xCC) << "the user name field is not written";
    EXPECT_EQ(static_cast<uint8_t>(readUser.password[0]), 0xCC) << "the password field is not written";
    AuthenticationModeRecord readMode;
    std::memset(&readMode, 0xCC, sizeof readMode);
    ASSERT_EQ(Get(60, readMode), 44);
    EXPECT_EQ(static_cast<uint8_t>(readMode.networkKey[0]), 0xCC) << "the key field is not written";
}

}  // namespace
}  // namespace tavl::test

namespace tavl::test {
namespace {

// The store writes of one set: held writes are made only when the set is verified; writes made at
// once leave undos that run, the latest first, only when it is refused. A held write its store
// refuses stops the rest and is noted.
TEST(StatusStoreWrites, HeldWritesOnVerifyUndosOnRefusal) {
    for (const bool verified : {true, false}) {
        SCOPED_TRACE(verified);
        std::string trail;
        exc::StatusStoreWrites writes;
        writes.Add([&] { return trail += "w1 ", true; });
        writes.AddUndo([&] { trail += "u1 "; });
        writes.Add([&] { return trail += "w2 ", true; });
        writes.AddUndo([&] { trail += "u2 "; });
        if (verified) {
            EXPECT_TRUE(writes.RunAll(nullptr, {}));
        } else {
            writes.Drop();
        }
        EXPECT_EQ(trail, verified ? "w1 w2 " : "u2 u1 ");
        trail.clear();
        writes.Drop();
        EXPECT_TRUE(writes.RunAll(nullptr, {}));
        EXPECT_EQ(trail, "") << "each write and undo runs once at most";
        EXPECT_EQ(writes.Refusal(), 0u);
    }
    std::string trail;
    exc::StatusStoreWrites writes;
    writes.Add([&] { return trail += "w1 ", true; });
    writes.Add([&] {
        SetLastError(223);
        return trail += "w2 ", false;
    });
    writes.Add([&] { return trail += "w3 ", true; });
    EXPECT_FALSE(writes.RunAll(nullptr, {}));
    EXPECT_EQ(trail, "w1 w2 ") << "no write after the refused one";
    EXPECT_EQ(writes.Refusal(), 223u);
}

}  // namespace
}  // namespace tavl::test
