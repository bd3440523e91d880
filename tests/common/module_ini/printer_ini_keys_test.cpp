// The per-printer keys of the settings INI: the model INI's keys at install (mode 0), the bundle's
// name (mode 1), and the user lists' refresh (mode 2).
#include <gtest/gtest.h>

#include <string>

#include "common/module_ini/printer_ini_keys.h"
#include "common/settings_files/settings_files_fixture.h"
#include "common/system/printer_data.h"

namespace tavl::test {
namespace {

// Checks what SyncPrinterIniKeys leaves in the printer's section of the settings INI in each of
// its modes. The fixture keeps two files apart: SetModel writes to the language section of the
// model INI, the source of the copy, while SetPrinter and Printer write and read the printer
// section that the sync changes. The path and the language section are asked of context_, so SetUp
// runs the base set-up before it.
class PrinterIniKeysTest : public SettingsFilesTest {
protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        modelIni_ = GetModelIniPath(context_);
        language_ = GetLanguageSection(context_);
    }
    void SetModel(const char16_t* key, const std::u16string& value) { SetIniValue(modelIni_, language_, key, value); }
    void SetPrinter(const char16_t* key, const std::u16string& value) {
        SetIniValue(SettingsIni(), PrinterSection(), key, value);
    }
    std::u16string Printer(const char16_t* key) { return IniValue(SettingsIni(), PrinterSection(), key); }
    // The key is written, even with an empty value.
    bool HasPrinterKey(const char16_t* key) {
        // The raw text is searched because an empty result of Printer() does not show whether the
        // key exists. The search covers the whole file, not just the printer's section.
        return ReadFile(SettingsIni()).find(Utf8FromWide(key) + "=") != std::string::npos;
    }
    // The value goes in as four raw bytes. A failed ASSERT here leaves only this helper, and the
    // calling test runs on.
    void SetRefreshData(uint32_t value) { ASSERT_TRUE(WritePrinterDataBinary(printer_, &value, 4, u"PresetRefresh")); }

    std::u16string modelIni_;
    std::u16string language_;
};

TEST_F(PrinterIniKeysTest, InstallCopiesTheModelIniKeys) {
    SetModel(u"MergeKey", u"Key A");
    SetModel(u"APIAPLInfo", u"info");
    SetModel(u"DrvDefJobMergePath", u"plain");
    SetModel(u"DrvDefJobMergePath2k", u"C:\\merge");
    // The model INI has no such key, so install must empty this old value rather than keep it.
    SetPrinter(u"MergeSubKey", u"old");
    SetPrinter(u"DefaultTst", u"bundle.tsb");
    ASSERT_TRUE(SyncPrinterIniKeys(context_, kSyncAtInstall, nullptr));
    EXPECT_EQ(Printer(u"MergeKey"), u"Key A");
    EXPECT_EQ(Printer(u"APIAPLInfo"), u"info");
    EXPECT_EQ(Printer(u"DrvDefJobMergePath"), u"C:\\merge");  // the key of Windows 2000 and later
    EXPECT_EQ(Printer(u"MergeSubKey"), u"");                   // the model INI has none
    EXPECT_TRUE(HasPrinterKey(u"SAVEACT_FILEMERGEPRINT"));
    EXPECT_EQ(Printer(u"DefaultTst"), u"bundle.tsb");          // left alone
    // The test stores no PresetRefresh in the printer data, and the key is still written, as 0.
    EXPECT_EQ(Printer(u"PresetRefresh"), u"0");
}

TEST_F(PrinterIniKeysTest, InstallTakesThePresetRefreshFromPrinterData) {
    struct Case {
        uint32_t value;
        const char16_t* expected;
    };
    // 0x100 has a zero low byte, so reading just that byte would give 0. A nonzero value is
    // written as 1, not as its number.
    for (const Case& c : {Case{1, u"1"}, Case{0, u"0"}, Case{0x100, u"1"}}) {
        SetRefreshData(c.value);
        ASSERT_TRUE(SyncPrinterIniKeys(context_, kSyncAtInstall, nullptr));
        EXPECT_EQ(Printer(u"PresetRefresh"), c.expected) << c.value;
    }
}

TEST_F(PrinterIniKeysTest, BundleModeWritesOnlyTheBundleName) {
    SetModel(u"MergeKey", u"Key A");
    EXPECT_FALSE(SyncPrinterIniKeys(context_, kSyncBundleName, nullptr));
    EXPECT_FALSE(SyncPrinterIniKeys(context_, kSyncBundleName, u""));
    ASSERT_TRUE(SyncPrinterIniKeys(context_, kSyncBundleName, u"C:\\drivers\\default.tsb"));
    EXPECT_EQ(Printer(u"DefaultTst"), u"C:\\drivers\\default.tsb");
    EXPECT_EQ(Printer(u"MergeKey"), u"");
    EXPECT_EQ(Printer(u"PresetRefresh"), u"");
}

TEST_F(PrinterIniKeysTest, UserListsModeEmptiesOnlyKeysTheModelIniLacks) {
    SetModel(u"MergeKey", u"model value");
    SetPrinter(u"MergeKey", u"user value");
    SetPrinter(u"MergeFileName", u"user file");
    // Install would turn this 0 into "0"; this mode writes "1" whatever the printer data holds
    // here.
    SetRefreshData(0);
    ASSERT_TRUE(SyncPrinterIniKeys(context_, kSyncUserLists, nullptr));
    EXPECT_EQ(Printer(u"MergeKey"), u"user value");
    EXPECT_EQ(Printer(u"MergeFileName"), u"");
    EXPECT_EQ(Printer(u"PresetRefresh"), u"1");
}

}  // namespace
}  // namespace tavl::test
