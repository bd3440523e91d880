// Settings files: every kind saved and loaded back, the header checks, what never travels, and
// sections larger than the first output buffer.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "common/base/load_status.h"
#include "common/ini/ini_buffer.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/printer_level_transfer.h"
#include "common/settings_files/section_output.h"
#include "common/settings_files/settings_file_header.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/settings_file_transfer.h"
#include "common/settings_files/settings_files_fixture.h"

namespace tavl {
namespace {

using test::kPresetNumber;
using test::kQualityNumber;
using test::SettingsFilesTest;

// Drives the settings-file save and load calls against the sample context and checks both the
// files they write and the settings they bring back. The tests mostly share one pattern: put a
// known value in the context, save, overwrite the value in memory, load, then compare, so that a
// match has to come from the file. Two tables feed the loops for round trips and header checks.
// Calls that read a file report their outcome through GetLoadStatus on the context, which is why
// many checks look there and not at the return value.
constexpr uint16_t kPlainText = 869;        // a text setting of no class
constexpr uint16_t kStampText = 847;        // wdmWmCharName, stamp class
constexpr uint16_t kPrinterLevelText = 10273;

using Value = std::variant<LONG_PTR, std::u16string>;

// One save and load cycle. The setting named by id must return to value, while outsider must keep
// what it was changed to between save and load.
struct RoundTrip {
    const char* kind;
    const char16_t* file;
    uint32_t saveMask;
    uint32_t loadMask;
    uint16_t id;
    Value value;
    uint16_t outsider;  // a setting the load must leave alone, 0 for none
    // Ignored when outsider is 0; the rows that name an outsider give their own value.
    Value outsiderValue = LONG_PTR{0};
};

// The rows share one context, but stay independent because the loop sets id and outsider before
// each save. Save and load masks differ in two rows: the preset load adds kPartQuiet, and the
// bundle save adds kPartLanguageSection, which its load does not need. The quality row uses -5 so
// that a lost sign would show.
const RoundTrip kRoundTrips[] = {
    {"whole settings", u"mine.tst", 0, 0, kPlainText, u"C:\\Overlays", 0},
    {"preset", u"user0000.tst", kPartPreset, kPartPreset | kPartQuiet, kPresetNumber, LONG_PTR{17}, kPlainText, u"saved"},
    {"default preset", u"factory.tsr", kPartPreset, kPartPreset, kPresetNumber, LONG_PTR{23}, kPlainText, u"saved"},
    {"quality", u"fine.tsq", kPartQuality, kPartQuality, kQualityNumber, LONG_PTR{-5}, kPresetNumber, LONG_PTR{40}},
    {"stamp", u"stamps.tsd", kPartStamp, kPartStamp, kStampText, u"DRAFT", kPlainText, u"saved"},
    {"custom size", u"sizes.tsd", kPartFreeSize, kPartFreeSize, kSettingFreeSizeName, u"Postcard", kStampText, u"saved"},
    {"source custom size", u"sizes.tsd", kPartSourceFreeSize, kPartSourceFreeSize, kSettingSourceFreeSizeName, u"Card",
     kSettingFreeSizeName, u"saved"},
    {"bundle", u"office.tsb", kPartBundle | kPartLanguageSection, kPartBundle, kPlainText, u"C:\\Forms", 0},
    {"printer level", u"device.tsd", kPartPrinterLevel, kPartPrinterLevel, kPrinterLevelText, u"U1234", kPlainText, u"saved"},
};

class SettingsFileRoundTrip : public SettingsFilesTest {
protected:
    // The alternative held by the variant picks the numeric or the text setter, so a row must give
    // its value in the type of its setting.
    void Set(uint16_t id, const Value& value) {
        if (std::holds_alternative<LONG_PTR>(value)) {
            SetItemValue(context_, id, std::get<LONG_PTR>(value));
        } else {
            SetText(context_, id, std::get<std::u16string>(value));
        }
    }
    // Only the type of like matters here; its content is not looked at.
    Value Get(uint16_t id, const Value& like) {
        if (std::holds_alternative<LONG_PTR>(like)) return GetItemValue(context_, id);
        return Text(context_, id);
    }
    // Gives a value of the same type that is sure to differ: 17 becomes 18, and DRAFT becomes
    // DRAFTX. A load that does nothing therefore cannot pass.
    static Value Other(const Value& value) {
        if (std::holds_alternative<LONG_PTR>(value)) return std::get<LONG_PTR>(value) + 1;
        return std::get<std::u16string>(value) + u"X";
    }
};

TEST_F(SettingsFileRoundTrip, EveryKindComesBackAndCarriesOnlyItsPart) {
    for (const RoundTrip& row : kRoundTrips) {
        SCOPED_TRACE(row.kind);
        const std::u16string path = MachineFile(row.file);
        Set(row.id, row.value);
        if (row.outsider) Set(row.outsider, row.outsiderValue);
        // A failed save ends the whole test, so later rows do not run; the trace above names the
        // row that stopped it.
        ASSERT_TRUE(SaveSettingsFile(printer_, path.c_str(), row.saveMask, context_));

        // Both settings change after the save, which separates what the file restores from what
        // was merely still in memory.
        Set(row.id, Other(row.value));
        if (row.outsider) Set(row.outsider, Other(row.outsiderValue));
        LoadSettingsFile(printer_, path.c_str(), row.loadMask, context_);
        EXPECT_EQ(GetLoadStatus(context_), kTransferDone);
        EXPECT_EQ(Get(row.id, row.value), row.value);
        if (row.outsider) {
            // The outsider must hold the altered value, for example savedX and not saved. Getting
            // the saved value back would mean that the part carried a setting from outside its
            // mask.
            EXPECT_EQ(Get(row.outsider, row.outsiderValue), Other(row.outsiderValue));
        }
    }
}

// Mask 0 saves under the driver's name, not the printer's, and the same mask finds that section
// again on load.
TEST_F(SettingsFilesTest, WholeSettingsTravelUnderTheDriverNameToAnotherPrinterSection) {
    const std::u16string path = MachineFile(u"moved.tst");
    SetText(context_, kPlainText, u"C:\\Moved");
    ASSERT_TRUE(SaveSettingsFile(printer_, path.c_str(), 0, context_));
    EXPECT_EQ(IniValue(path, DriverSection(), u"TstVersion"), u"317");
    EXPECT_EQ(IniValue(path, DriverSection(), u"TstMachine"), u"195");
    // An absent key reads as empty, so this shows that the header did not also go under the
    // printer's name.
    EXPECT_EQ(IniValue(path, PrinterSection(), u"TstVersion"), u"");
    // The printer-level settings of a whole save go to the machine's transfer file.
    EXPECT_NE(ReadFile(MachineFile(u"TV22J172.txt")).find("[TAVLPrnSection]"), std::string::npos);

    // Starts from a selected preset, so that the reset checked after the load is a real change.
    SetItemValue(context_, kSettingPresetNo, 3);
    SetText(context_, kPlainText, u"other");
    LoadSettingsFile(printer_, path.c_str(), 0, context_);
    EXPECT_EQ(GetLoadStatus(context_), kTransferDone);
    EXPECT_EQ(Text(context_, kPlainText), u"C:\\Moved");
    // Just the low byte is compared, so a stored -1 and a stored 255 both pass.
    EXPECT_EQ(GetItemValue(context_, kSettingPresetNo) & 0xFF, 255);  // no preset selected
    // The printer's own name is back once the call ends.
    EXPECT_EQ(PrinterSection(), std::u16string(setup::kSamplePrinterName));
}

// The preset number goes out as 31, is changed to 12 in memory, and must come back as 31 through
// kPartTsdSection. The text setting is given a value first so that its absence from the section
// means something.
TEST_F(SettingsFilesTest, TransferFileCarriesThePresetPartInItsOwnSection) {
    SetItemValue(context_, kPresetNumber, 31);
    SetText(context_, kPlainText, u"not a preset setting");
    ASSERT_TRUE(WriteSettingsTransferFile(printer_, nullptr, 0, context_));
    const std::u16string path = MachineFile(u"TV22J172.txt");
    EXPECT_EQ(IniValue(path, u"TAVLTsdSection", u"tdmHFFontPoint"), u"31");
    EXPECT_EQ(IniValue(path, u"TAVLTsdSection", u"wdmOvlPath"), u"");

    SetItemValue(context_, kPresetNumber, 12);
    LoadSettingsFile(printer_, path.c_str(), kPartTsdSection, context_);
    EXPECT_EQ(GetLoadStatus(context_), kTransferDone);
    EXPECT_EQ(GetItemValue(context_, kPresetNumber), 31);
}

// Describes a header to write and the reaction expected to it. Negative numbers are markers and do
// not reach the file: -1 leaves the key out, and -2 is replaced by the language of the context.
struct HeaderCase {
    const char* name;
    int version;   // -1: key absent
    int machine;   // -1: key absent
    int language;  // -1: key absent, -2: the context's language
    uint32_t mask;
    bool accepted;
    bool message;
};

// Versions are compared by their hundreds: against 317, version 300 passes while 250 and 400 do
// not. Preset parts also need a matching machine and language. Stamp parts ignore those two and
// accept a missing version, but a version that is present must still have the same major. Quality
// refusals and quiet loads show no message.
const HeaderCase kHeaderCases[] = {
    {"current version", 317, 195, -2, kPartPreset, true, false},
    {"older minor of the same major", 300, 195, -2, kPartPreset, true, false},
    {"older major", 250, 195, -2, kPartPreset, false, true},
    {"newer major", 400, 195, -2, kPartPreset, false, true},
    {"other machine", 317, 7, -2, kPartPreset, false, true},
    {"other language", 317, 195, 99, kPartPreset, false, true},
    {"no language", 317, 195, -1, kPartPreset, false, true},
    {"no version", -1, 195, -2, kPartPreset, false, true},
    {"quiet refusal", 317, 7, -2, kPartPreset | kPartQuiet, false, false},
    {"quality refusal shows nothing", 250, 195, -2, kPartQuality, false, false},
    {"stamp of another machine", 317, 7, 99, kPartStamp, true, false},
    {"stamp of another major", 250, 7, 99, kPartStamp, false, true},
    {"stamp without version", -1, -1, -1, kPartStamp, true, false},
    {"language-bound part is not checked", 250, 7, 99, kPartQuality | kPartLanguageBound, true, false},
};

TEST_F(SettingsFilesTest, HeaderDecidesWhetherAFileIsRead) {
    const std::u16string path = MachineFile(u"header.tst");
    for (const HeaderCase& row : kHeaderCases) {
        SCOPED_TRACE(row.name);
        const bool languageBound = row.mask & kPartLanguageBound;
        // A language-bound part is looked up in the language section, so the text has to stand
        // there; under the printer's name the load would not find it.
        std::string text = "[" + Ansi(languageBound ? GetLanguageSection(context_) : PrinterSection()) + "]\r\n";
        if (row.version >= 0) text += "TstVersion=" + std::to_string(row.version) + "\r\n";
        if (row.machine >= 0) text += "TstMachine=" + std::to_string(row.machine) + "\r\n";
        if (row.language != -1) {
            text += "TstLanguage=" + std::to_string(row.language == -2 ? Language() : row.language) + "\r\n";
        }
        // One key each for the preset, quality and stamp parts, so the same body suits every mask
        // in the table.
        text += "tdmHFFontPoint=44\r\ntdmBrightness=3\r\nwdmWmCharName=Seal\r\n";
        ASSERT_TRUE(WriteFile(path, text));
        // Drops the boxes of earlier rows, so that the count below belongs to this load alone.
        machine::ClearMessageBoxes();
        LoadSettingsFile(printer_, path.c_str(), row.mask, context_);
        EXPECT_EQ(GetLoadStatus(context_), row.accepted ? kTransferDone : kTransferHeaderRefused);
        // The exact count also catches a refusal that shows its message twice.
        EXPECT_EQ(machine::RecordedMessageBoxes().size(), row.message ? 1u : 0u);
    }
}

TEST_F(SettingsFilesTest, FileWithoutTheSectionIsRefusedAndAMissingOneLeftEmpty) {
    const std::u16string other = MachineFile(u"other.tst");
    // The header values are all acceptable, which leaves the foreign section name as the reason
    // for the refusal.
    ASSERT_TRUE(WriteFile(other, "[Another Printer]\r\n" + Header(317, 195, Language())));
    LoadSettingsFile(printer_, other.c_str(), kPartPreset | kPartQuiet, context_);
    EXPECT_EQ(GetLoadStatus(context_), kTransferHeaderRefused);

    const std::u16string missing = MachineFile(u"missing.tst");
    // A file that does not exist ends with the same status as one without the section, not with
    // kTransferUnreadable.
    LoadSettingsFile(printer_, missing.c_str(), kPartPreset | kPartQuiet, context_);
    EXPECT_EQ(GetLoadStatus(context_), kTransferHeaderRefused);
    EXPECT_EQ(ReadFile(missing), "");

    // A network path for a load and a relative path for a save are both turned down through the
    // return value.
    EXPECT_FALSE(LoadSettingsFile(printer_, u"\\\\server\\share\\x.tst", kPartPreset, context_));
    EXPECT_FALSE(SaveSettingsFile(printer_, u"relative.tst", kPartQuality, context_));
}

// The write goes through TransferSettingsFileItems with kPartWrite, and the test judges the file's
// bytes, not the call's result.
TEST_F(SettingsFilesTest, ReadOnlyFileKeepsItsContentWhenASaveFails) {
    const std::u16string path = MachineFile(u"locked.tsq");
    ASSERT_TRUE(SaveSettingsFile(printer_, path.c_str(), kPartStamp, context_));
    const std::string before = ReadFile(path);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // Without a changed value, a write that did go through could leave identical bytes and escape
    // notice.
    SetText(context_, kStampText, u"changed");
    TransferSettingsFileItems(printer_, path.c_str(), kPartStamp | kPartWrite, context_);
    EXPECT_EQ(ReadFile(path), before);
    // Windows does not delete a read-only file, so the attribute is taken off again to let the
    // folder be cleaned up.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The outgoing half saves once with the whole mask and once with the preset mask, and searches
// both files. The incoming half plants the same settings in a file and expects the context to keep
// its own values.
TEST_F(SettingsFilesTest, SecretsNeverTravelInEitherDirection) {
    constexpr uint16_t kSecrets[] = {207, 208, 610, 1028, 1029, 1030, 1031};
    const std::u16string path = MachineFile(u"secrets.tst");
    for (uint16_t id : kSecrets) SetText(context_, id, u"s3cret");
    ASSERT_TRUE(SaveSettingsFile(printer_, path.c_str(), 0, context_));
    ASSERT_TRUE(SaveSettingsFile(printer_, MachineFile(u"secrets.tsd").c_str(), kPartPreset, context_));
    EXPECT_EQ(ReadFile(path).find("s3cret"), std::string::npos);
    EXPECT_EQ(ReadFile(MachineFile(u"secrets.tsd")).find("s3cret"), std::string::npos);

    // A file that carries them anyway is not believed.
    std::string text = ReadFile(path);
    // Planted and own values differ, so the final comparison tells which side won.
    for (uint16_t id : kSecrets) {
        text += Ansi(GetSettingFieldName(context_, id)) + "=planted\r\n";
        SetText(context_, id, u"own");
    }
    // Keys appended after the section's last line still belong to the driver's section only when it
    // is the file's last section; write a file that holds only that section.
    const std::string section = "[" + Ansi(DriverSection()) + "]";
    ASSERT_NE(text.find(section), std::string::npos);
    ASSERT_TRUE(WriteFile(path, text.substr(text.find(section))));
    LoadSettingsFile(printer_, path.c_str(), 0, context_);
    for (uint16_t id : kSecrets) EXPECT_EQ(Text(context_, id), u"own") << "setting " << id;
}

TEST_F(SettingsFilesTest, WholeSettingsLeaveOutTilesAndNotificationSupport) {
    const std::u16string path = MachineFile(u"tiles.tst");
    ASSERT_TRUE(SaveSettingsFile(printer_, path.c_str(), 0, context_));
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("wdmWmLinePitch="), std::string::npos);
    // Finding this key shows that the settings were written, so the missing tile key above is not
    // the result of an empty file.
    EXPECT_NE(text.find("tdmWmKind="), std::string::npos);

    // A whole read does not take the job-end notification support from a file.
    constexpr uint16_t kSupportSettings[] = {562, 563};
    // The context holds 0 and the file 1. With the load accepted, a remaining 0 means that the
    // setting was skipped, not that the file was refused.
    for (uint16_t id : kSupportSettings) {
        SetItemValue(context_, id, 0);
        SetIniValue(path, DriverSection(), GetSettingFieldName(context_, id), u"1");
    }
    LoadSettingsFile(printer_, path.c_str(), 0, context_);
    EXPECT_EQ(GetLoadStatus(context_), kTransferDone);
    for (uint16_t id : kSupportSettings) EXPECT_EQ(GetItemValue(context_, id), 0) << "setting " << id;
}

// Appends lines until the text is three times the initial buffer size, then checks the total
// length to show that no line was lost or doubled on the way.
TEST(SectionOutput, GrowsPastItsFirstBufferAndKeepsEveryLine) {
    SectionOutput output;
    ASSERT_TRUE(output.Init());
    std::u16string value(500, u'v');
    int lines = 0;
    while (output.Length() < 3 * SectionOutput::kInitialBytes) {
        ASSERT_TRUE(output.ReserveLine(4, value.size()));
        // The view is fetched again after ReserveLine because growing can change the text pointer
        // and the capacity that the append relies on.
        const IniOutput* view = output.View();
        ASSERT_TRUE(AppendIniBufferKey(view->position, u"k", value.c_str(), view->text, view->capacity));
        ++lines;
    }
    EXPECT_GT(output.Capacity(), SectionOutput::kInitialBytes);
    const std::string text(output.Text(), output.Length());
    // A line takes 504 bytes: 2 for the key and equals sign, 500 for the value and 2 for the line
    // end. A counted terminator would break this sum.
    EXPECT_EQ(text.size(), static_cast<size_t>(lines) * (2 + 500 + 2));
    EXPECT_EQ(text.substr(text.size() - 4), "vv\r\n");
}

TEST_F(SettingsFilesTest, TextSettingsAtFullLengthComeBack) {
    // Every text setting filled to its length makes the largest section this table has.
    const SettingItemTable* table = context_->settingItems;
    for (int16_t i = 0; i < table->count; ++i) {
        const SettingItem& row = table->rows[i];
        const uint8_t type = GetTypeWordValueType(row.typeWord);
        // Numeric settings keep their sample values; filling them would not make the section
        // longer in the same way.
        if (type != kValueAnsiText && type != kValueWideText) continue;
        SetText(context_, row.settingId, std::u16string(GetTypeWordSize(row.typeWord), u'W'));
    }
    const std::u16string path = MachineFile(u"large.tst");
    ASSERT_TRUE(SaveSettingsFile(printer_, path.c_str(), 0, context_));
    const std::string last = "tdmWmKind=";
    EXPECT_NE(ReadFile(path).find(last), std::string::npos);
    // Emptied before the load, so the 520 characters expected below have to come from the file.
    SetText(context_, kPlainText, u"");
    LoadSettingsFile(printer_, path.c_str(), 0, context_);
    EXPECT_EQ(GetLoadStatus(context_), kTransferDone);
    EXPECT_EQ(Text(context_, kPlainText), std::u16string(520, u'W'));
}

TEST_F(SettingsFilesTest, OversizedFileIsUnreadable) {
    const std::u16string path = MachineFile(u"huge.tst");
    std::string text = "[" + Ansi(PrinterSection()) + "]\r\n" + Header(317, 195, Language());
    // The filler alone reaches the limit, so section line and header push the file past it.
    // Semicolons start a comment in an INI file, and the header is valid, which leaves size as the
    // reason for the failure.
    text.append(kMaxSettingsFileBytes, ';');
    ASSERT_TRUE(WriteFile(path, text));
    EXPECT_FALSE(LoadSettingsFile(printer_, path.c_str(), kPartPreset, context_));
    // Distinguishes a file that could not be read from one whose header was refused.
    EXPECT_EQ(GetLoadStatus(context_), kTransferUnreadable);
}

// Checks both edges of the 300 to 399 range.
TEST(SettingsFileHeader, SameMajorVersionComparesSixteenBitValues) {
    EXPECT_TRUE(IsSameMajorVersion(300, 317));
    EXPECT_TRUE(IsSameMajorVersion(399, 317));
    EXPECT_FALSE(IsSameMajorVersion(400, 317));
    EXPECT_FALSE(IsSameMajorVersion(299, 317));
    // 0x10000 + 317 is 65853, whose low 16 bits are 317 again; comparing the full number would
    // give a different major.
    EXPECT_TRUE(IsSameMajorVersion(0x10000 + 317, 317));
}

}  // namespace
}  // namespace tavl
