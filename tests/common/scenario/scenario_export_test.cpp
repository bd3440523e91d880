// The files of a scenario package: the names of the preset and quality files, the bundle's lists,
// the list file, the identification of every file, and the exports that must fail.
#include <gtest/gtest.h>

#include <string>

#include "common/paper/free_size_entries.h"
#include "common/paper/user_list_sections.h"
#include "common/preset_install/install_lists.h"
#include "common/scenario/backup_folder.h"
#include "common/scenario/package_names.h"
#include "common/scenario/scenario_export.h"
#include "common/scenario/scenario_fixture.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/settings_files_fixture.h"
#include "platform/machine/machine_control.h"

namespace tavl::test {
namespace {

// Builds a printer with presets, qualities and custom sizes, exports it as a scenario package and
// reads the written INI files back. The fixture sets the clock first, because the expected file
// names are computed from the same time that the export sees. A test adds its list entries, then
// calls Export, which leaves the bundle's path in bundle_ and its folder in folder_ for the
// checks. The failure tests reuse these steps, but damage one input before the export.
constexpr char16_t kList[] = u"C:\\work\\office.lst";
constexpr char16_t kSection[] = u"ScenarioInstallData";
const SYSTEMTIME kExportTime{2007, 3, 1, 5, 14, 30, 0, 0};

class ScenarioExport : public SettingsFilesTest {
protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        machine::SetLocalTime(kExportTime);
        stamp_ = MakePackageStamp(kExportTime).data();
        // Preset files carry the export's own stamp and quality files the stamp one step later, so
        // both kinds can count their index from 0.
        next_ = StepPackageStamp(MakePackageStamp(kExportTime), 1).data();
        language_ = GetFileLanguageSection(context_);
        // The export needs every custom size to be present in the settings INI; the
        // CustomSizeMissing case shows that it fails when one is gone.
        for (int i = 0; i < GetFreeSizeCount(); ++i) SaveFreeSize(context_, i);
    }
    void TearDown() override {
        machine::UseRealClock();
        SettingsFilesTest::TearDown();
    }
    // Saves each preset to its own file and then lists it, with names counting from P0 and the
    // same comment c. It returns void because the ASSERT macros need that.
    void AddPresets(int count) {
        for (int i = 0; i < count; ++i) {
            const std::u16string path = MachineFile(u"user000" + Digit(i) + u".tst");
            ASSERT_TRUE(SaveSettingsFile(printer_, path.c_str(), kPartPreset, context_));
            ASSERT_TRUE(AppendPresetEntry(context_, path.c_str(), (u"P" + Digit(i)).c_str(), u"c"));
        }
    }
    void AddQualities(int count) {
        for (int i = 0; i < count; ++i) {
            const std::u16string path = MachineFile(u"q" + Digit(i) + u".tsq");
            // The brightness equals the index, so a later check can tell which quality ended up in
            // which package file.
            ASSERT_TRUE(WriteFile(path, "[" + Utf8FromWide(PrinterSection()) + "]\r\ntdmBrightness=" +
                                            std::to_string(i) + "\r\n"));
            ASSERT_TRUE(AppendQualityEntry(context_, path.c_str(), (u"Q" + Digit(i)).c_str()));
        }
    }
    // Runs the dialog's export steps; the bundle's path in bundle_.
    int Export() {
        // The dialog has saved the chosen file before.
        if (!WriteFile(kChosen, "[x]\r\n")) return -1;
        WCHAR bundle[kPathChars] = {};
        // The value -1 marks a step that failed before the export, which keeps it apart from the 0
        // that ExportScenarioPackage returns for its own failure.
        if (CreateBackupFolder(kChosen, bundle, context_) != 1) return -1;
        SaveSettingsFile(printer_, bundle, kPartLanguageSection, context_);
        bundle_ = bundle;
        // The trailing backslash is kept so that file names can be appended directly.
        folder_ = bundle_.substr(0, bundle_.rfind(u'\\') + 1);
        return ExportScenarioPackage(kChosen, bundle, context_);
    }
    // Gives the whole decimal text, so numbers above 9 work too: 10 becomes "10".
    static std::u16string Digit(int i) { return WideFromUtf8(std::to_string(i)); }

    std::u16string stamp_, next_, language_, bundle_, folder_;
};

TEST_F(ScenarioExport, ThreePresetsAndTwoQualitiesMakeFiveListedFiles) {
    AddPresets(3);
    AddQualities(2);
    ASSERT_EQ(Export(), 1);
    // The order is that of the list file: presets first, then qualities. The index restarts at 0
    // for the qualities under next_.
    const std::u16string files[] = {
        u"T" + stamp_ + u"0.tsd", u"T" + stamp_ + u"1.tsd", u"T" + stamp_ + u"2.tsd",
        u"T" + next_ + u"0.tsq",  u"T" + next_ + u"1.tsq",
    };
    EXPECT_EQ(IniValue(kList, kSection, u"ZORVITAVLDriverFileList"), u"1");
    EXPECT_EQ(IniValue(kList, kSection, u"DefaultTst"), bundle_);
    // The keys count from 1 while the array counts from 0, so OtherFiles4 is files[3], the first
    // quality.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(IniValue(kList, kSection, u"OtherFiles" + Digit(i + 1)), folder_ + files[i]) << i;
    }
    // A sixth entry would mean that the export listed something beyond the three presets and two
    // qualities.
    EXPECT_EQ(IniValue(kList, kSection, u"OtherFiles6"), u"");
    // The bundle names the same files for the install lists.
    EXPECT_EQ(IniValue(bundle_, language_, u"NumDeficonfiles"), u"3");
    // The bundle counts from 1 as well, and puts %sysdir% where the list file has the package
    // folder.
    EXPECT_EQ(IniValue(bundle_, language_, u"Deficonfiles3"), u"%sysdir%" + files[2]);
    EXPECT_EQ(IniValue(bundle_, language_, u"NumDefqualityfiles"), u"2");
    EXPECT_EQ(IniValue(bundle_, language_, u"Defqualityfiles2"), u"%sysdir%" + files[4]);
    EXPECT_EQ(IniValue(bundle_, language_, u"FreeSizeCount"), u"10");
    EXPECT_EQ(IniValue(bundle_, kSection, u"DefaultTstName"), kChosen);
    // Each preset and quality file holds its list entry's section under the language code.
    EXPECT_EQ(IniValue(folder_ + files[1], language_, u"setname"), u"P1");
    EXPECT_EQ(IniValue(folder_ + files[1], language_, u"setcomment"), u"c");
    EXPECT_EQ(IniValue(folder_ + files[4], language_, u"qualityname"), u"Q1");
    // The source file had this value under the printer's section; the packaged copy has it under
    // the language section. files[4] is the second quality, hence 1.
    EXPECT_EQ(IniValue(folder_ + files[4], language_, u"tdmBrightness"), u"1");
    // Every file of the package, the chosen file and the list identify the driver.
    for (const std::u16string& file : {std::u16string(kChosen), std::u16string(kList), bundle_, folder_ + files[0],
                                       folder_ + files[3]}) {
        SCOPED_TRACE(Utf8FromWide(file));
        EXPECT_EQ(IniValue(file, kSection, u"DriverType"), u"TAVR");
        EXPECT_EQ(IniValue(file, kSection, u"TstFileOSVersion"), u"1");
        EXPECT_EQ(IniValue(file, kSection, u"DriverVersion"), u"2.23");
        EXPECT_EQ(IniValue(file, kSection, u"DrvInst"), DriverSection());
    }
}

// Each way an export must fail, on a fresh printer.
enum class Failure { PresetFileGone, CustomSizeMissing, TooManyQualities };

class ScenarioExportFailure : public ScenarioExport, public testing::WithParamInterface<Failure> {
protected:
    // Runs after SetUp, so each case starts from a printer that has its custom sizes saved and
    // breaks just one thing.
    void Prepare(Failure failure) {
        switch (failure) {
        case Failure::PresetFileGone:
            AddPresets(1);
            // The preset is first saved and listed properly, then its entry is pointed at a file
            // that was never written.
            SetIniValue(SettingsIni(), PrinterSection(), u"PresetList0", MachineFile(u"gone.tst"));
            break;
        case Failure::CustomSizeMissing: {
            WCHAR section[kSectionChars];
            // A null key makes Windows delete the whole section, here that of the custom size with
            // index 4.
            WritePrivateProfileStringW(MakeFreeSizeSection(context_, 4, section), nullptr, nullptr, SettingsIni().c_str());
            break;
        }
        case Failure::TooManyQualities:
            // One quality more than kPackageIndexCount is the smallest number past the limit.
            AddQualities(kPackageIndexCount + 1);
            break;
        }
    }
};

TEST_P(ScenarioExportFailure, StopsWithoutAListFile) {
    Prepare(GetParam());
    // Expecting 0 and not -1 proves that the folder was made and that the export itself refused.
    EXPECT_EQ(Export(), 0);
    // DefaultTst is the entry that names the bundle, so without it the list file leads to no
    // half-made package.
    EXPECT_EQ(IniValue(kList, kSection, u"DefaultTst"), u"");
}

INSTANTIATE_TEST_SUITE_P(Parts, ScenarioExportFailure,
                         testing::Values(Failure::PresetFileGone, Failure::CustomSizeMissing, Failure::TooManyQualities));

}  // namespace
}  // namespace tavl::test
