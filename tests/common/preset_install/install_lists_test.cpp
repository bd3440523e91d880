// Installing a bundle's default presets and qualities: which listed files reach the lists under
// their [disable] sections and the flags, the settings-folder copies, the limit of 16 and the
// done markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/files/file_ops.h"
#include "common/preset_install/install_lists.h"
#include "common/model_tables/model_record.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/preset_install/bundle_fixture.h"
#include "common/system/printer_paths.h"
#include "platform/base/win32.h"

namespace tavl::test {
namespace {

// Tests which files listed in a bundle become entries of the preset and quality lists, and when
// their copies in the machine folder are written. A Listed value describes one file; WriteBundle
// writes these files to the driver folder and the bundle that numbers them to the machine folder.
// The tests then run the installers with different flags and read back the list names, the copies
// and the done markers. The flags change the outcome, so each test passes exactly the combination
// it is about. The last tests cover entries without a name and unusable bundle lines.
struct Listed {
    std::string file;      // in the driver folder
    std::string name;
    bool disabled = false;  // [disable] names this driver
};

class InstallListsTest : public BundleTest {
protected:
    std::string Ansi(const std::u16string& text) { return Utf8FromWide(text); }

    // A listed file in the driver folder with its name key and, when disabled, a [disable] entry.
    void WriteListed(const Listed& listed, const char* nameKey) {
        std::string text = "[" + Ansi(language_) + "]\r\n" + nameKey + "=" + listed.name + "\r\n";
        // Converting to std::string compares the characters; two plain char pointers would be
        // compared by address. Only preset files get a comment.
        if (nameKey == std::string("setname")) text += "setcomment=about " + listed.name + "\r\n";
        // The driver's key is written in both cases, so its value of 1 or 0 decides and not its
        // presence.
        text += "[disable]\r\n" + Ansi(DriverSection()) + "=" + (listed.disabled ? "1" : "0") + "\r\n";
        ASSERT_TRUE(WriteFile(driverFolder_ + WideFromUtf8(listed.file), text));
    }
    void WriteBundle(const std::vector<Listed>& presets, const std::vector<Listed>& qualities) {
        std::string text = "[" + Ansi(language_) + "]\r\nNumDeficonfiles=" + std::to_string(presets.size()) + "\r\n";
        for (size_t i = 0; i < presets.size(); ++i) {
            text += "Deficonfiles" + std::to_string(i + 1) + "=.\\" + presets[i].file + "\r\n";
            WriteListed(presets[i], "setname");
        }
        text += "NumDefqualityfiles=" + std::to_string(qualities.size()) + "\r\n";
        for (size_t i = 0; i < qualities.size(); ++i) {
            text += "Defqualityfiles" + std::to_string(i + 1) + "=" + qualities[i].file + "\r\n";
            WriteListed(qualities[i], "qualityname");
        }
        ASSERT_TRUE(WriteFile(bundle_, text));
    }
};

TEST_F(InstallListsTest, EnabledFilesReachTheListsWithTheirCopies) {
    // P2 is disabled for this driver, and Q2 has an empty name to bring out the NoName default.
    WriteBundle({{"P1.tsd", "Office"}, {"P2.tsd", "Refused", true}, {"P3.tsd", "Draft"}},
                {{"Q1.tsq", "Fine"}, {"Q2.tsq", ""}});
    ASSERT_TRUE(InstallPresetFiles(bundle_.c_str(), language_.c_str(), kInstallAdd | kInstallCopy, context_, 0, nullptr));
    ASSERT_TRUE(InstallQualityFiles(bundle_.c_str(), language_.c_str(), kInstallAdd | kInstallCopy, context_));
    // A refused file takes no slot: Draft is entry 1 although it is the third file listed.
    EXPECT_EQ(PresetNames(), (std::vector<std::u16string>{u"Office", u"Draft"}));
    // The list points to the .tsr copy in the machine folder, not to the .tsd file in the driver
    // folder.
    EXPECT_EQ(IniValue(SettingsIni(), PrinterSection(), u"PresetList0"), MachineFile(u"P1.tsr"));
    EXPECT_EQ(IniValue(SettingsIni(), PrinterSection(), u"PresetList0Comment"), u"about Office");
    EXPECT_EQ(QualityNames(), (std::vector<std::u16string>{u"Fine", u"NoName"}));
    EXPECT_EQ(IniValue(SettingsIni(), PrinterSection(), u"QualityList1"), MachineFile(u"Q2.tsr"));
    // Every listed file's copy exists, filled with a header and the listed file's [disable].
    for (const char16_t* copy : {u"P1.tsr", u"P2.tsr", u"P3.tsr", u"Q1.tsr", u"Q2.tsr"}) {
        EXPECT_NE(IniValue(MachineFile(copy), PrinterSection(), u"TstVersion"), u"") << Utf8FromWide(copy);
    }
    // Being disabled keeps P2 out of the list but not from being copied, and the copy carries the
    // same refusal.
    EXPECT_EQ(IniValue(MachineFile(u"P2.tsr"), u"disable", DriverSection()), u"1");
}

TEST_F(InstallListsTest, CheckedInstallIniRunKeepsTheListAndWritesTheMarkers) {
    WriteBundle({{"P1.tsd", "One"}, {"P2.tsd", "Two", true}}, {{"Q1.tsq", "Fine"}});
    // This entry stands for one the list already had; it must keep its place ahead of what the run
    // adds.
    ASSERT_TRUE(AppendPresetEntry(context_, MachineFile(u"mine.tst").c_str(), u"Mine", u""));
    const uint32_t flags = kInstallAdd | kInstallCheck | kInstallFromIni | kInstallCopy;
    ASSERT_TRUE(InstallPresetFiles(bundle_.c_str(), language_.c_str(), flags, context_, 0, nullptr));
    // This call passes neither kInstallCheck nor kInstallCopy, yet its marker is written too.
    ASSERT_TRUE(InstallQualityFiles(bundle_.c_str(), language_.c_str(), kInstallAdd | kInstallFromIni, context_));
    EXPECT_EQ(PresetNames(), (std::vector<std::u16string>{u"Mine", u"One"}));
    EXPECT_EQ(IniValue(bundle_, language_, u"DrvInstPresetDone"), u"1");
    EXPECT_EQ(IniValue(bundle_, language_, u"DrvInstQualityDone"), u"1");
}

TEST_F(InstallListsTest, TheListStopsAtSixteen) {
    // 15 entries leave a single free slot, so A goes in and B and C are left out.
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(AppendPresetEntry(context_, MachineFile(u"u.tst").c_str(), u"U", u""));
    WriteBundle({{"P1.tsd", "A"}, {"P2.tsd", "B"}, {"P3.tsd", "C"}}, {});
    // Without kInstallCheck the first listed file is added even in a refresh; the next test sets
    // that flag and sees the first file skipped.
    ASSERT_TRUE(InstallPresetFiles(bundle_.c_str(), language_.c_str(), kInstallAdd | kInstallRefresh, context_, 0, nullptr));
    EXPECT_EQ(GetPresetCount(context_), 16);
    EXPECT_EQ(PresetNames().back(), u"A");
    // A full list takes nothing more.
    ASSERT_TRUE(InstallPresetFiles(bundle_.c_str(), language_.c_str(), kInstallAdd | kInstallRefresh, context_, 0, nullptr));
    // A full list is not a failure: the call returns true and the count stays at 16.
    EXPECT_EQ(GetPresetCount(context_), 16);
}

TEST_F(InstallListsTest, ARefreshAddsOnlyNewFilesAndNeverTheFirst) {
    WriteBundle({{"P1.tsd", "First"}, {"P2.tsd", "Known"}, {"P3.tsd", "New"}}, {});
    std::vector<PresetRow> old(1);
    // The old list spells the path p2.tsr while the bundle lists P2.tsd. The match ignores case,
    // so Known counts as present already.
    WideCopyN(old[0].listPath, 260, MachineFile(u"p2.tsr").c_str());
    const uint32_t refresh = kInstallAdd | kInstallCheck | kInstallRefresh;
    ASSERT_TRUE(InstallPresetFiles(bundle_.c_str(), language_.c_str(), refresh, context_, 1, old.data()));
    // First is left out for its position and Known for its old entry, which leaves New.
    EXPECT_EQ(PresetNames(), (std::vector<std::u16string>{u"New"}));
}

// A refresh fills a new entry's copy again whenever the settings-file read would refuse its
// header: another version, machine or language. A copy with the model's header stays as it is.
TEST_F(InstallListsTest, ARefreshRefillsEveryCopyWhoseHeaderTheReadRefuses) {
    // The model's own version, class and language form the header that counts as current; each
    // later row changes or drops one of them.
    const std::u16string version = WideFromUtf8(std::to_string(context_->modelRecord->settingsFileVersion));
    const std::u16string machine = WideFromUtf8(std::to_string(context_->modelRecord->modelClass));
    const std::u16string language = WideFromUtf8(std::to_string(GetItemValue(context_, kSettingLanguageId)));
    struct Case {
        const char* name;
        std::u16string version;
        std::u16string machine;
        std::u16string language;
        bool refilled;
    };
    const Case cases[] = {
        {"current", version, machine, language, false},
        {"another machine", version, u"9999", language, true},
        {"another language", version, machine, u"9999", true},
        {"another minor version", u"310", machine, language, true},
        {"no machine number", version, u"", language, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty list, so the check for the single entry Second holds
        // each time.
        ClearPresetList(context_);
        // First only fills the first position, which a checked refresh never adds; P2 is the file
        // under test.
        WriteBundle({{"P1.tsd", "First"}, {"P2.tsd", "Second"}}, {});
        const std::u16string copy = MachineFile(u"P2.tsr");
        // Removes the copy of the previous case. Otherwise the row without a machine number would
        // still find the TstMachine left there.
        DeleteFileW(copy.c_str());
        SetIniValue(copy, PrinterSection(), u"TstVersion", c.version);
        // An empty machine means the key is missing from the header, not that it is present with
        // an empty value.
        if (!c.machine.empty()) SetIniValue(copy, PrinterSection(), u"TstMachine", c.machine);
        SetIniValue(copy, PrinterSection(), u"TstLanguage", c.language);
        // Refilling replaces the copy's contents, so this key survives only if the file was left
        // alone.
        SetIniValue(copy, PrinterSection(), u"Marker", u"the copy as it was");
        // kInstallCopy is not set, so a rewritten copy is due to the refresh. The old list is
        // empty, which makes P2 a new entry.
        ASSERT_TRUE(InstallPresetFiles(bundle_.c_str(), language_.c_str(), kInstallAdd | kInstallCheck | kInstallRefresh,
                                       context_, 0, nullptr));
        EXPECT_EQ(PresetNames(), (std::vector<std::u16string>{u"Second"}));
        // Compares two truths: the marker must be there exactly when no refill is expected.
        EXPECT_EQ(IniValue(copy, PrinterSection(), u"Marker") == u"the copy as it was", !c.refilled);
        // After a refill the header holds the model's number, even where the old copy had 9999 or
        // none; an untouched copy keeps what the case wrote.
        EXPECT_EQ(IniValue(copy, PrinterSection(), u"TstMachine"), c.refilled ? machine : c.machine);
    }
}

TEST_F(InstallListsTest, EntriesWithoutNameTakeTheCurrentPresetNameOrNoName) {
    // The order matters: setting 841 is still without a name here, so this entry becomes NoName,
    // and the one added after the setting is filled becomes Current.
    ASSERT_TRUE(InstallPresetEntry(SettingsIni().c_str(), u"C:\\_tavl\\a.tsr", u"", nullptr, 0, context_));
    SetText(context_, 841, u"Current");
    ASSERT_TRUE(InstallPresetEntry(SettingsIni().c_str(), u"C:\\_tavl\\b.tsr", nullptr, u"c", 0, context_));
    EXPECT_EQ(PresetNames(), (std::vector<std::u16string>{u"NoName", u"Current"}));
}

TEST_F(InstallListsTest, MissingOrBadEntriesAreSkipped) {
    WriteBundle({{"P1.tsd", "Kept"}}, {});
    // The count is raised to 4 while only entry 1 is usable: 2 contains a variable and a
    // parent-folder step, 3 has no extension and 4 has no line at all.
    SetIniValue(bundle_, language_, u"NumDeficonfiles", u"4");
    SetIniValue(bundle_, language_, u"Deficonfiles2", u"%windir%\\..\\evil.tsd");
    SetIniValue(bundle_, language_, u"Deficonfiles3", u"noextension");
    // Skipped entries do not make the call fail, and they do not stop the usable one from being
    // added.
    ASSERT_TRUE(InstallPresetFiles(bundle_.c_str(), language_.c_str(), kInstallAdd, context_, 0, nullptr));
    EXPECT_EQ(PresetNames(), (std::vector<std::u16string>{u"Kept"}));
}

}  // namespace
}  // namespace tavl::test
