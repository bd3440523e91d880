// The preset and quality lists: entries, apply and save, kept settings, refused files, new user
// file names and which paths an entry may name.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include <cstdio>
#include <fstream>

#include "common/base/path_pieces.h"
#include "common/files/folder_paths.h"
#include "common/settings_files/preset_keep.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/settings_files_fixture.h"
#include "common/settings_files/user_list_files.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

using test::kPresetNumber;
using test::kQualityNumber;
using test::SettingsFilesTest;

constexpr uint16_t kPresetName = 841;
constexpr uint16_t kPresetComment = 842;
constexpr uint16_t kUserSetName = 843;

class PresetList : public SettingsFilesTest {
protected:
    // A preset file holding tdmHFFontPoint = value, appended as a new entry.
    void AddPreset(const std::u16string& file, LONG_PTR value, const std::u16string& name) {
        SetItemValue(context_, kPresetNumber, value);
        const std::u16string path = MachineFile(file);
        ASSERT_TRUE(SaveSettingsFile(printer_, path.c_str(), kPartPreset, context_));
        ASSERT_TRUE(AppendPresetEntry(context_, path.c_str(), name.c_str(), (name + u" comment").c_str()));
    }
    std::u16string Entry(int n) { return IniValue(SettingsIni(), PrinterSection(), u"PresetList" + Number(n)); }
    static std::u16string Number(int n) {
        const std::string text = std::to_string(n);
        return std::u16string(text.begin(), text.end());
    }
};

TEST_F(PresetList, AppendCountAndClear) {
    EXPECT_EQ(GetPresetCount(context_), 0);
    AddPreset(u"user0000.tst", 10, u"First");
    AddPreset(u"user0001.tst", 20, u"Second");
    EXPECT_EQ(GetPresetCount(context_), 2);
    EXPECT_EQ(IniValue(SettingsIni(), PrinterSection(), u"PresetList1Name"), u"Second");
    EXPECT_EQ(IniValue(SettingsIni(), PrinterSection(), u"PresetList1Comment"), u"Second comment");
    EXPECT_TRUE(ClearPresetList(context_));
    EXPECT_EQ(GetPresetCount(context_), 0);
}

// The profile calls drop the blanks around a value and one pair of enclosing quotes: a name or
// comment is written so that it reads back exactly as the user gave it, and so is found by name.
// Plain values are written as they are, and a file written before reads as it always did.
TEST_F(PresetList, NamesAndCommentsReadBackExactlyThroughTheSettingsIni) {
    const std::u16string names[] = {u"  Leading blanks", u"Trailing blanks  ", u"\"Quoted\"", u"'Single'",
                                    u"\"Opening quote only", u"Closing quote only'", u"Inner \"quotes\" stay",
                                    u" \" both \" ", u"Plain"};
    for (const std::u16string& name : names) AddPreset(u"user0000.tst", 10, name);
    for (int n = 0; n < static_cast<int>(std::size(names)); ++n) {
        const std::u16string& name = names[n];
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_TRUE(ApplyPresetByIndex(context_, n));
        EXPECT_EQ(Text(context_, kPresetName), name);
        EXPECT_EQ(Text(context_, kPresetComment), name + u" comment");
        EXPECT_EQ(IniValue(SettingsIni(), PrinterSection(), u"PresetList" + Number(n) + u"Name"), name);
    }
    const std::string file = ReadFile(SettingsIni());
    const size_t plain = file.find("PresetList8Name=Plain");
    ASSERT_NE(plain, std::string::npos);
    EXPECT_TRUE(file.compare(plain, 23, "PresetList8Name=Plain\r\n") == 0 ||
                file.compare(plain, 22, "PresetList8Name=Plain\n") == 0)
        << "a plain name is written as it is";
    // An entry written before, its blanks and quotes unprotected, reads as it always did.
    SetIniValue(SettingsIni(), PrinterSection(), u"PresetList8Name", u"  \"Old entry\"  ");
    KeepPresetItems(context_, nullptr, kPresetKeepFreeAll);
    EXPECT_TRUE(ApplyPresetByIndex(context_, 8));
    EXPECT_EQ(Text(context_, kPresetName), u"Old entry");
}

TEST_F(PresetList, ApplyLoadsThePresetPartWithNameAndComment) {
    AddPreset(u"user0000.tst", 10, u"First");
    AddPreset(u"user0001.tst", 20, u"Second");
    SetItemValue(context_, kPresetNumber, 1);
    SetText(context_, 869, u"not in a preset");
    EXPECT_TRUE(ApplyPresetByIndex(context_, 1));
    EXPECT_EQ(GetItemValue(context_, kPresetNumber), 20);
    EXPECT_EQ(Text(context_, kPresetName), u"Second");
    EXPECT_EQ(Text(context_, kPresetComment), u"Second comment");
    EXPECT_EQ(Text(context_, 869), u"not in a preset");
    EXPECT_EQ(GetPresetNameField(context_), GetItemAddress(context_, FindSettingItem(context_, kPresetName)));
}

TEST_F(PresetList, SecondApplyTakesTheKeptSettingsWithoutTheFile) {
    AddPreset(u"user0000.tst", 10, u"First");
    ASSERT_TRUE(ApplyPresetByIndex(context_, 0));
    // The file changes behind the list's back; the kept settings win until the next save.
    ASSERT_TRUE(WriteFile(MachineFile(u"user0000.tst"), ""));
    SetItemValue(context_, kPresetNumber, 1);
    ApplyPresetByIndex(context_, 0);
    EXPECT_EQ(GetItemValue(context_, kPresetNumber), 10);
    EXPECT_TRUE(machine::RecordedMessageBoxes().empty());

    KeepPresetItems(context_, nullptr, kPresetKeepFreeAll);
    EXPECT_FALSE(KeepPresetItems(context_, u"PresetList0", kPresetKeepRestore));
    EXPECT_FALSE(KeepPresetItems(context_, u"PresetList16", kPresetKeepKeep));
}

TEST_F(PresetList, RefusedFileEmptiesTheEntryAndFallsBackToPresetZero) {
    AddPreset(u"user0000.tst", 10, u"Base");
    AddPreset(u"user0001.tst", 20, u"Foreign");
    // Entry 1's file now carries another machine number.
    SetIniValue(MachineFile(u"user0001.tst"), PrinterSection(), u"TstMachine", u"7");
    SetItemValue(context_, kPresetNumber, 1);
    ApplyPresetByIndex(context_, 1);
    EXPECT_EQ(GetItemValue(context_, kPresetNumber), 10);
    EXPECT_EQ(Entry(1), u"");
    EXPECT_EQ(Text(context_, kPresetName), u"Foreign");
    ASSERT_EQ(machine::RecordedMessageBoxes().size(), 1u);
    // The warning names the refused file.
    const std::u16string text = machine::RecordedMessageBoxes()[0].text;
    EXPECT_NE(text.find(MachineFile(u"user0001.tst")), std::u16string::npos) << Utf8FromWide(text);
    EXPECT_EQ(text.find(u"%s"), std::u16string::npos);
}

TEST_F(PresetList, OutOfRangeIndexEmptiesNameAndIsNotWritable) {
    AddPreset(u"user0000.tst", 10, u"Base");
    for (int n : {-1, 16}) {
        SCOPED_TRACE(n);
        SetText(context_, kPresetName, u"old");
        SetText(context_, kPresetComment, u"old");
        ApplyPresetByIndex(context_, n);
        EXPECT_EQ(Text(context_, kPresetName), u"");
        EXPECT_EQ(Text(context_, kPresetComment), u"");
        EXPECT_FALSE(IsPresetWritable(context_, n));
    }
    EXPECT_TRUE(IsPresetWritable(context_, 0));
    SetIniValue(MachineFile(u"user0000.tst"), PrinterSection(), u"Readonly", u"1");
    EXPECT_FALSE(IsPresetWritable(context_, 0));
}

TEST_F(PresetList, DefaultPresetEntryGetsAUserFileName) {
    AddPreset(u"factory.tsr", 10, u"Factory");
    AddPreset(u"user0005.tst", 20, u"Mine");
    EnsureUserPresetFile(context_, 0);
    EnsureUserPresetFile(context_, 1);
    EXPECT_EQ(Entry(0), MachineFile(u"user0000.tst"));
    EXPECT_EQ(Entry(1), MachineFile(u"user0005.tst"));
}

TEST_F(PresetList, RefreshResetsToTheCompanionAndKeepsReadonly) {
    AddPreset(u"user0000.tst", 10, u"Reset");
    AddPreset(u"user0001.tst", 20, u"Rewritten");
    // Entry 0 has factory defaults beside it; entry 1 is marked read-only.
    SetItemValue(context_, kPresetNumber, 77);
    {
        const std::u16string companion = MachineFile(u"user0000.tsd");
        ASSERT_TRUE(SaveSettingsFile(printer_, companion.c_str(), kPartPreset | kPartLanguageSection, context_));
    }
    SetIniValue(MachineFile(u"user0001.tst"), PrinterSection(), u"Readonly", u"1");
    SetItemValue(context_, kPresetNumber, 5);

    RefreshAllPresets(context_);
    EXPECT_EQ(GetItemValue(context_, kPresetNumber), 5);
    EXPECT_EQ(IniValue(MachineFile(u"user0000.tst"), PrinterSection(), u"tdmHFFontPoint"), u"77");
    EXPECT_EQ(IniValue(MachineFile(u"user0001.tst"), PrinterSection(), u"tdmHFFontPoint"), u"20");
    EXPECT_EQ(IniValue(MachineFile(u"user0001.tst"), PrinterSection(), u"Readonly"), u"1");
}

TEST_F(PresetList, UserFileNamesSkipTakenFilesAndRunOut) {
    WCHAR name[kUserFileNameChars];
    ASSERT_TRUE(MakeUserSettingsFileName(context_, name));
    EXPECT_EQ(std::u16string(name), MachineFile(u"user0000.tst"));
    // A file that holds settings of this model for the printer is taken; one of another printer is not.
    const std::string taken = "[" + Ansi(PrinterSection()) + "]\r\nTstMachine=195\r\n";
    ASSERT_TRUE(WriteFile(MachineFile(u"user0000.tst"), taken));
    ASSERT_TRUE(WriteFile(MachineFile(u"user0001.tst"), "[Another]\r\nTstMachine=195\r\n"));
    ASSERT_TRUE(MakeUserSettingsFileName(context_, name));
    EXPECT_EQ(std::u16string(name), MachineFile(u"user0001.tst"));

    // Every name taken; the files are made on the host side at once, the folder resolved only once.
    const std::string folder = machine_.HostPath(MachineFile(u"user0000.tst"));
    const std::string prefix = folder.substr(0, folder.size() - std::string("user0000.tst").size());
    for (int k = 0; k <= 9999; ++k) {
        char file[16];
        std::snprintf(file, sizeof file, "user%04d.tst", k);
        std::ofstream(prefix + file, std::ios::binary) << taken;
    }
    EXPECT_FALSE(MakeUserSettingsFileName(context_, name));
    EXPECT_EQ(name[0], 0);
}

struct ListPathCase {
    const char* name;
    const char16_t* path;  // "<M>" stands for the machine settings folder
    bool accepted;
};

const ListPathCase kListPaths[] = {
    {"user file of the machine folder", u"<M>\\user0001.tst", true},
    {"every settings extension", u"<M>\\a.TSD", true},
    {"default preset", u"<M>\\a.tsr", true},
    {"quality", u"<M>\\sub\\a.tsq", true},
    {"bundle", u"<M>\\a.tsb", true},
    {"another extension", u"<M>\\a.ini", false},
    {"no extension", u"<M>\\user0001", false},
    {"parent component", u"<M>\\..\\a.tst", false},
    {"parent component inside", u"<M>\\sub\\..\\..\\a.tst", false},
    {"outside the settings folders", u"C:\\WINDOWS\\a.tst", false},
    {"folder name as a prefix", u"<M>x\\a.tst", false},
    {"relative", u"user0001.tst", false},
    {"network path", u"\\\\server\\share\\a.tst", false},
};

TEST_F(PresetList, EntriesNameOnlySettingsFilesInsideTheSettingsFolders) {
    const std::u16string machineFolder = MachineFile(u"");
    for (const ListPathCase& row : kListPaths) {
        SCOPED_TRACE(row.name);
        std::u16string path = row.path;
        if (path.rfind(u"<M>", 0) == 0) path = machineFolder.substr(0, machineFolder.size() - 1) + path.substr(3);
        EXPECT_EQ(IsAcceptedListFilePath(context_, path.c_str()), row.accepted);
    }
    WCHAR user[kPathChars] = {};
    GetUserSettingsDirectory(user, kPathChars, context_);
    EXPECT_TRUE(IsAcceptedListFilePath(context_, (std::u16string(user) + u"\\user0002.tst").c_str()));
}

TEST_F(PresetList, EntryNamingAFileOutsideTheFoldersActsAsEmpty) {
    AddPreset(u"user0000.tst", 10, u"Base");
    AddPreset(u"user0001.tst", 20, u"Elsewhere");
    // Entry 1 is pointed at a copy of a valid preset file outside the settings folders.
    const std::u16string outside = u"C:\\WINDOWS\\user0001.tst";
    ASSERT_TRUE(WriteFile(outside, ReadFile(MachineFile(u"user0001.tst"))));
    SetIniValue(SettingsIni(), PrinterSection(), u"PresetList1", outside);
    SetItemValue(context_, kPresetNumber, 1);
    ApplyPresetByIndex(context_, 1);
    EXPECT_EQ(GetItemValue(context_, kPresetNumber), 10);
    SetItemValue(context_, kPresetNumber, 33);
    SavePresetByIndex(context_, 1);
    EXPECT_EQ(IniValue(outside, PrinterSection(), u"tdmHFFontPoint"), u"20");
}

TEST_F(SettingsFilesTest, QualityRoundTripWithItsName) {
    const std::u16string path = MachineFile(u"fine.tsq");
    SetIniValue(SettingsIni(), PrinterSection(), u"QualityCount", u"1");
    SetIniValue(SettingsIni(), PrinterSection(), u"QualityList0", path);
    SetIniValue(SettingsIni(), PrinterSection(), u"QualityList0Name", u"Fine");
    EXPECT_EQ(GetQualityCount(context_), 1);
    SetItemValue(context_, kQualityNumber, -7);
    ASSERT_TRUE(SaveQualityByIndex(context_, 0));
    SetItemValue(context_, kQualityNumber, 2);
    EXPECT_TRUE(ApplyQualityByIndex(context_, 0));
    EXPECT_EQ(GetItemValue(context_, kQualityNumber), -7);
    EXPECT_EQ(Text(context_, kUserSetName), u"Fine");
    EXPECT_FALSE(ApplyQualityByIndex(context_, -1));
}

TEST_F(SettingsFilesTest, QualityRefreshFillsFromTheCompanion) {
    // The entry's file lies where its companion is looked for, so one file holds both: the quality
    // in the printer's section lacks tdmBrightness, the companion's language section has it.
    WCHAR companion[kPathChars] = {};
    ASSERT_TRUE(BuildDefaultPresetPath(companion, u"C:\\x\\fine.tsq", kPathChars, context_));
    ASSERT_TRUE(MakeQualityFilePath(companion, companion));
    const std::u16string path = companion;
    SetIniValue(SettingsIni(), PrinterSection(), u"QualityCount", u"1");
    SetIniValue(SettingsIni(), PrinterSection(), u"QualityList0", path);
    ASSERT_TRUE(WriteFile(path, "[" + Ansi(PrinterSection()) + "]\r\n" + Header(317, 195, Language()) + "[" +
                                    Ansi(GetLanguageSection(context_)) + "]\r\ntdmBrightness=4\r\n"));
    SetItemValue(context_, kQualityNumber, 1);
    RefreshAllQualities(context_);
    EXPECT_EQ(GetItemValue(context_, kQualityNumber), 1);
    EXPECT_EQ(IniValue(path, PrinterSection(), u"tdmBrightness"), u"4");
}

}  // namespace
}  // namespace tavl
