// Printer install, upgrade and rename on the sample printer: the install INI applied once, the
// install records of per-user mode and their comparison, the user's lists kept through an upgrade
// and a rename.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/devmode/devmode_layout.h"
#include "common/files/folder_paths.h"
#include "common/install/install_markers.h"
#include "common/install/install_records.h"
#include "common/install/install_section_state.h"
#include "common/install/install_state_sync.h"
#include "common/install/printer_install.h"
#include "common/install/printer_rename.h"
#include "common/ini/ini_section_read.h"
#include "common/model_lists/model_default_lists.h"
#include "common/resources/languages.h"
#include "common/settings_files/preset_list.h"
#include "common/preset_install/install_lists.h"
#include "common/settings_store/setting_persistence.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "common/install/install_fixture.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/winspool.h"
#include "support/os_versions.h"

namespace tavl::test {
namespace {

std::u16string Key(const std::u16string& ini, const std::u16string& section, const char16_t* key) {
    WCHAR value[300] = {};
    GetPrivateProfileStringW(section.c_str(), key, u"<absent>", value, 300, ini.c_str());
    return value;
}

void SetKey(const std::u16string& ini, const std::u16string& section, const char16_t* key, const char16_t* value) {
    WritePrivateProfileStringW(section.c_str(), key, value, ini.c_str());
}

class PrinterInstall : public InstallIniTest {
protected:
    void SetUp() override {
        InstallIniTest::SetUp();
        SYSTEMTIME time{};
        time.wYear = 2026;
        time.wMonth = 3;
        time.wDay = 4;
        time.wHour = 5;
        time.wMinute = 6;
        time.wSecond = 7;
        machine::SetLocalTime(time);
        settingsIni_ = GetSettingsIniPath(context_);
        driverFolder_ = GetDriverDirectory(context_);
    }
    void TearDown() override {
        InstallIniTest::TearDown();
        machine::UseRealClock();
        machine::SetOsVersion(WindowsVersion(10, 0));
        ForgetCachedSystemAnswers();
    }
    // Per-user settings mode: a terminal server answered by the driver folder's TV22J150.dll.
    bool EnterPerUserMode() {
        machine::SetOsVersion(WindowsVersion(10, 0, VER_SUITE_TERMINAL));
        ForgetCachedSystemAnswers();
        return IsPerUserSettingsMode(printer_);
    }
    std::u16string ScopeIni(int scope) {
        WCHAR path[kPathChars] = {};
        BuildSettingsIniPath(path, kPathChars, scope, printer_);
        return path;
    }

    std::u16string settingsIni_;
    std::u16string driverFolder_;
};

TEST_F(PrinterInstall, AppliesThePendingSectionOnceAndLeavesItsMarkers) {
    ASSERT_TRUE(machine_.WriteHostFile(driverFolder_ + u"bundle.tsd", "[x]\r\n"));
    // A full path: names without a drive are resolved against the driver folder by the preset install.
    WriteInstallIni("DefaultTst=" + Utf8FromWide(driverFolder_) + "bundle.tsd\r\nSetUserID=inst01\r\nSetUserCode=1234\r\nForeign=kept\r\n");
    ASSERT_TRUE(HasPendingInstallSettings(section_.c_str()));

    DriverDevModeBlock buffer = AllocDriverDevMode();
    ASSERT_TRUE(buffer);
    EXPECT_TRUE(InstallPrinterSettings(printer_, buffer->bytes, kInstallPendingSection));

    EXPECT_EQ(InstallKey(u"DefaultTst"), "<absent>");
    EXPECT_EQ(InstallKey(u"DefaultTstName"), Utf8FromWide(driverFolder_ + u"bundle.tsd"));
    EXPECT_EQ(InstallKey(u"BatchInstallDone"), "1");
    EXPECT_EQ(InstallKey(u"DrvInstSet"), "1");
    EXPECT_EQ(InstallKey(u"SetUserID"), "<absent>");
    EXPECT_EQ(InstallKey(u"SetUserCode"), "<absent>");
    EXPECT_EQ(InstallKey(u"Foreign"), "kept");
    EXPECT_FALSE(HasPendingInstallSettings(section_.c_str()));
    EXPECT_TRUE(IsBatchInstallDone(printer_));
    EXPECT_EQ(Key(settingsIni_, section_, u"BatchInstallDone"), u"1");
    EXPECT_EQ(Key(settingsIni_, section_, u"PackInstallDone"), u"1");
    EXPECT_EQ(PrinterDataText(printer_, u"TAVLPrinterName"), section_);

    // The install INI's user id went to the job-control store and its printer-data mirror; the
    // default device mode handed back carries no job values (they are cleared after the install).
    DWORD type = 0, size = 0;
    GetPrinterDataW(printer_, const_cast<LPWSTR>(u"tdmUserID"), &type, nullptr, 0, &size);
    EXPECT_GT(size, 0u);
    std::memcpy(context_->devMode->bytes, buffer->bytes, GetFullDevModeSize());
    WCHAR userId[16] = {};
    GetItemText(context_, FindSettingItem(context_, kSettingUserId), userId, 16);
    EXPECT_EQ(std::u16string(userId), u"");
}

TEST_F(PrinterInstall, AMissingBundleFallsBackToTheModelAndIsNotRetried) {
    WriteInstallIni("DefaultTst=missing.tsb\r\n");
    EXPECT_TRUE(InstallPrinterSettings(printer_, nullptr, kInstallFull));
    EXPECT_EQ(InstallKey(u"DefaultTst"), "<absent>");
    // The model's bundle step clears the install section's markers for a later install.
    EXPECT_EQ(InstallKey(u"BatchInstallDone"), "<absent>");
    EXPECT_EQ(InstallKey(u"DefaultTstName"), "<absent>");
    EXPECT_EQ(Key(settingsIni_, section_, u"PackInstallDone"), u"<absent>");
}

TEST_F(PrinterInstall, AConnectionRecordsTheDriverVersionWithoutARecord) {
    EXPECT_TRUE(InstallPrinterSettings(printer_, nullptr, kInstallConnection));
    EXPECT_EQ(Key(settingsIni_, section_, u"DrvInstVersion"), u"2.23");
    EXPECT_EQ(Key(settingsIni_, section_, u"DrvInstTime"), u"<absent>");
}

TEST_F(PrinterInstall, InstallRecordsOnlyInPerUserMode) {
    EXPECT_TRUE(WriteInstallRecord(printer_, kInstallTypeFull, kRecordFirstInstall));
    EXPECT_EQ(Key(ScopeIni(0), section_, u"DrvInstTime"), u"<absent>");
    ASSERT_TRUE(EnterPerUserMode());
    EXPECT_TRUE(WriteInstallRecord(printer_, kInstallTypePendingSection, kRecordFirstInstall));
    const std::u16string machineIni = ScopeIni(0);
    EXPECT_EQ(Key(machineIni, section_, u"DrvInstTime"), u"20260304050607");
    EXPECT_EQ(Key(machineIni, section_, u"DrvFirstInstTime"), u"20260304050607");
    EXPECT_EQ(Key(machineIni, section_, u"DrvInstType"), u"3");
    EXPECT_EQ(Key(machineIni, section_, u"DrvInstVersion"), u"2.23");
    // The machine's record is the printer data's too, where only the administrators and the
    // spooler write.
    EXPECT_EQ(PrinterDataText(printer_, u"DrvInstTime"), u"20260304050607");
    EXPECT_EQ(PrinterDataText(printer_, u"DrvFirstInstTime"), u"20260304050607");
    EXPECT_EQ(PrinterDataText(printer_, u"DrvInstType"), u"3");
    EXPECT_EQ(PrinterDataText(printer_, u"DrvInstVersion"), u"2.23");
    const std::u16string userIni = ScopeIni(1);
    ASSERT_TRUE(CreateDirectoryW(userIni.substr(0, userIni.rfind(u'\\')).c_str(), nullptr));
    EXPECT_TRUE(WriteInstallRecord(printer_, kInstallTypeFull, kRecordUser));
    EXPECT_EQ(Key(ScopeIni(1), section_, u"DrvInstTime"), u"20260304050607");
    EXPECT_EQ(Key(ScopeIni(1), section_, u"DrvFirstInstTime"), u"<absent>");
    EXPECT_EQ(PrinterDataText(printer_, u"DrvInstType"), u"3");
}

TEST_F(PrinterInstall, CompareInstallRecordsStates) {
    ASSERT_TRUE(EnterPerUserMode());
    const std::u16string machineIni = ScopeIni(0);
    const std::u16string userIni = ScopeIni(1);
    uint16_t state = 99;
    EXPECT_TRUE(CompareInstallRecords(printer_, &state));
    EXPECT_EQ(state, kUserNeedsMigration);  // no per-user settings INI yet

    const struct {
        const char16_t* userTime;
        const char16_t* machineTime;
        const char16_t* userFirst;
        const char16_t* machineFirst;
        const char16_t* machineType;
        const char16_t* userVersion;
        uint16_t state;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kUserNeedsReinstallIfOlder},
        {nullptr, u"20260101000000", nullptr, nullptr, nullptr, nullptr, kUserRecordMissing},
        {u"20260102000000", u"20260101000000", u"20250101000000", u"20250101000000", nullptr, nullptr,
         kUserRecordCurrent},
        {u"20260102000000", u"20260101000000", u"20240101000000", u"20250101000000", nullptr, nullptr,
         kUserNeedsMigration},
        {u"20260101000000", u"20260102000000", nullptr, nullptr, u"1", nullptr, kUserNeedsReinstall},
        {u"20260101000000", u"20260102000000", nullptr, u"20260101120000", u"2", u"2.23", kUserNeedsReinstall},
        {u"20260101000000", u"20260102000000", nullptr, nullptr, u"2", u"2.20", kUserNeedsReinstallIfOlder},
        {u"20260101000000", u"20260102000000", nullptr, nullptr, u"2", u"2.23", kUserRecordCurrent},
        {u"20260101000000", u"20260102000000", nullptr, nullptr, u"2", u"3.00", kUserRecordCurrent},
        {u"20260101000000", u"20260102000000", nullptr, nullptr, u"2", u"1.30", kUserNeedsReinstallIfOlder},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        ASSERT_TRUE(machine_.WriteHostFile(userIni, "[x]\r\n"));
        ASSERT_TRUE(machine_.WriteHostFile(machineIni, "[x]\r\n"));
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, userIni.c_str());
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, machineIni.c_str());
        if (c.userTime) SetKey(userIni, section_, u"DrvInstTime", c.userTime);
        if (c.userFirst) SetKey(userIni, section_, u"DrvFirstInstTime", c.userFirst);
        if (c.userVersion) SetKey(userIni, section_, u"DrvInstVersion", c.userVersion);
        // The machine's record as the printer's data keeps it.
        const struct {
            const char16_t* name;
            const char16_t* value;
        } machineRecord[] = {{u"DrvInstTime", c.machineTime}, {u"DrvFirstInstTime", c.machineFirst},
                             {u"DrvInstType", c.machineType}};
        for (const auto& value : machineRecord) {
            // Another user's record in the shared machine settings INI, which Everyone may write,
            // decides nothing: a full install after every user's.
            const bool type = value.name == std::u16string(u"DrvInstType");
            SetKey(machineIni, section_, value.name, type ? u"1" : u"20991231235959");
            DeletePrinterDataW(printer_, const_cast<LPWSTR>(value.name));
            if (value.value == nullptr) continue;
            SetPrinterDataW(printer_, const_cast<LPWSTR>(value.name), REG_SZ,
                            reinterpret_cast<BYTE*>(const_cast<char16_t*>(value.value)),
                            static_cast<DWORD>((std::u16string(value.value).size() + 1) * sizeof(char16_t)));
        }
        EXPECT_TRUE(CompareInstallRecords(printer_, &state));
        EXPECT_EQ(state, c.state);
    }
}

TEST_F(PrinterInstall, MigrationCopiesTheMachineListsAndKeepsWhatItCannotReplace) {
    ASSERT_TRUE(EnterPerUserMode());
    const std::u16string machineIni = ScopeIni(0);
    const std::u16string userIni = ScopeIni(1);
    const std::u16string machineFolder = machineIni.substr(0, machineIni.rfind(u'\\') + 1);
    const std::u16string userFolder = userIni.substr(0, userIni.rfind(u'\\') + 1);
    ASSERT_TRUE(machine_.WriteHostFile(machineFolder + u"p0.tst", "machine preset"));
    SetKey(machineIni, section_, u"Count", u"2");
    SetKey(machineIni, section_, u"PresetList0", (machineFolder + u"p0.tst").c_str());
    SetKey(machineIni, section_, u"PresetList1", (machineFolder + u"gone.tst").c_str());
    // The user's own copy of a preset whose machine file is gone.
    ASSERT_TRUE(machine_.WriteHostFile(userFolder + u"gone.tst", "user preset"));
    // The printer's install record, and an older one another user wrote into the shared INI with
    // an old driver version and settings version: an upgrade would rebuild the user's settings on
    // that word.
    SetKey(machineIni, section_, u"DrvInstTime", u"20000101000000");
    SetKey(machineIni, section_, u"DrvInstVersion", u"1.00");
    SetKey(machineIni, u"us", u"TstVersion", u"100");
    char16_t printerTime[] = u"20260304050607";
    SetPrinterDataW(printer_, const_cast<LPWSTR>(u"DrvInstTime"), REG_SZ, reinterpret_cast<BYTE*>(printerTime),
                    sizeof printerTime);
    char16_t printerVersion[] = u"2.23";
    SetPrinterDataW(printer_, const_cast<LPWSTR>(u"DrvInstVersion"), REG_SZ, reinterpret_cast<BYTE*>(printerVersion),
                    sizeof printerVersion);

    EXPECT_TRUE(MigrateUserLists(printer_));
    EXPECT_EQ(Key(userIni, section_, u"DrvInstTime"), u"20260304050607");
    EXPECT_EQ(Key(userIni, section_, u"DrvInstVersion"), u"2.23");
    // The settings version the install copies from the model INI in the driver folder.
    EXPECT_EQ(Key(userIni, u"us", u"TstVersion"), Key(GetModelIniPath(context_), u"us", u"TstVersion"));
    EXPECT_NE(Key(userIni, u"us", u"TstVersion"), u"100");
    EXPECT_EQ(Key(userIni, section_, u"PresetList0"), userFolder + u"p0.tst");
    EXPECT_EQ(machine_.ReadHostFile(userFolder + u"p0.tst"), "machine preset");
    EXPECT_EQ(machine_.ReadHostFile(userFolder + u"gone.tst"), "user preset");

    // A user INI with the user's own lists is kept as it is.
    SetKey(userIni, section_, u"PresetList0", (userFolder + u"mine.tst").c_str());
    EXPECT_TRUE(MigrateUserLists(printer_));
    EXPECT_EQ(Key(userIni, section_, u"PresetList0"), userFolder + u"mine.tst");
}

// The device-query facts go back to 0 at install, each in its documented size: "BidiFlag" and
// "BidiExFlag" 4 bytes, "BidiFunc" 1 byte.
TEST_F(PrinterInstall, InstallResetsTheDeviceQueryFactsInTheirOwnSizes) {
    const uint32_t stale = 0x45;
    for (const char16_t* name : {u"BidiFlag", u"BidiExFlag", u"BidiFunc"}) {
        SetPrinterDataW(printer_, const_cast<LPWSTR>(name), REG_BINARY,
                        reinterpret_cast<BYTE*>(const_cast<uint32_t*>(&stale)), sizeof stale);
    }
    EXPECT_TRUE(InstallPrinterSettings(printer_, nullptr, kInstallFull));
    const struct {
        const char16_t* name;
        DWORD size;
    } values[] = {{u"BidiFlag", 4}, {u"BidiExFlag", 4}, {u"BidiFunc", 1}};
    for (const auto& value : values) {
        SCOPED_TRACE(Utf8FromWide(value.name));
        BYTE data[8] = {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC};
        DWORD type = 0, size = 0;
        ASSERT_EQ(GetPrinterDataW(printer_, const_cast<LPWSTR>(value.name), &type, data, sizeof data, &size),
                  static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(size, value.size);
        for (DWORD i = 0; i < size; ++i) EXPECT_EQ(data[i], 0);
    }
}

// The lines of a section, each "key=value", read whole.
std::vector<std::u16string> SectionLines(const std::u16string& ini, const std::u16string& section) {
    std::vector<std::u16string> lines;
    MemoryBlock<WCHAR[]> text;
    EXPECT_TRUE(ReadWholeIniSection(ini.c_str(), section.c_str(), &text));
    for (const WCHAR* line = text ? text.get() : u""; *line; line += WideLength(line) + 1) lines.emplace_back(line);
    return lines;
}

size_t TextLength(const std::vector<std::u16string>& lines) {
    size_t length = 0;
    for (const std::u16string& line : lines) length += line.size() + 1;
    return length;
}

// A user's stamps and lists beside a printer section longer than 30,720 characters: a document save
// in a context without feature modules (none keeps a setting out of the field-name pass) stores
// every setting there under its field name. A stamp repair keeps the user's stamp; a rename carries the whole section and
// the user's own lists to the new name, though the model's bundle refills the lists on the way.
TEST_F(PrinterInstall, AUsersStampsAndListsSurviveRepairAndRename) {
    EXPECT_TRUE(InstallPrinterSettings(printer_, nullptr, kInstallFull));
    const std::u16string stamps = GetItemLanguageCode(context_);
    const std::u16string stamp0 = u"Stamp0" + stamps;
    const std::u16string stamp1 = u"Stamp1" + stamps;
    ASSERT_EQ(Key(settingsIni_, stamps, u"StampCount"), u"5");  // the model's built-in stamps
    SetKey(settingsIni_, stamp0, u"wdmWmChar", u"MY OWN TEXT");
    SetKey(settingsIni_, stamp0, u"wdmWmFontPoint", u"33");
    SetKey(settingsIni_, stamp1, u"wdmWmAngle", nullptr);  // one incomplete entry
    EXPECT_TRUE(RepairUserFreeSizesAndStamps(context_));
    EXPECT_EQ(Key(settingsIni_, stamp0, u"wdmWmChar"), u"MY OWN TEXT");
    EXPECT_EQ(Key(settingsIni_, stamp0, u"wdmWmFontPoint"), u"33");
    EXPECT_EQ(Key(settingsIni_, stamp1, u"wdmWmAngle"), u"0");

    // The user's own preset and quality, and every setting under its field name.
    const std::u16string folder = settingsIni_.substr(0, settingsIni_.rfind(u'\\') + 1);
    ASSERT_TRUE(ClearPresetList(context_));
    ASSERT_TRUE(AppendPresetEntry(context_, (folder + u"mine.tst").c_str(), u"Mine", u"my own"));
    ASSERT_TRUE(ClearQualityList(context_));
    ASSERT_TRUE(AppendQualityEntry(context_, (folder + u"mine.tsq").c_str(), u"My quality"));
    EXPECT_TRUE(SaveDocumentSettings(printer_, context_));
    const std::vector<std::u16string> lines = SectionLines(settingsIni_, section_);
    ASSERT_GT(TextLength(lines), 30720u);

    // The printer had the name "Old Office" when all this was written.
    const std::u16string oldName = u"Old Office";
    std::u16string block;
    for (const std::u16string& line : lines) block += line + u'\0';
    block += u'\0';
    ASSERT_TRUE(WritePrivateProfileSectionW(oldName.c_str(), block.c_str(), settingsIni_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(section_.c_str(), nullptr, nullptr, settingsIni_.c_str()));
    WCHAR cacheIni[kPathChars] = {};
    MakeMachineSettingsPath(cacheIni, kPathChars, u"TV22J171.ini", context_);
    ASSERT_TRUE(WritePrivateProfileSectionW(oldName.c_str(), block.c_str(), cacheIni));
    SetPrinterDataW(printer_, const_cast<LPWSTR>(u"TAVLPrinterName"), REG_SZ,
                    reinterpret_cast<BYTE*>(const_cast<char16_t*>(oldName.c_str())),
                    static_cast<DWORD>((oldName.size() + 1) * 2));
    ClosePrinterContext(context_);
    FlushContextCache(1);
    context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    ASSERT_NE(context_, nullptr);

    EXPECT_TRUE(HandlePrinterRename(context_));
    // Every key of the old section reached the new name, the last ones too.
    for (const std::u16string& line : lines) {
        const std::u16string key = line.substr(0, line.find(u'='));
        EXPECT_NE(Key(settingsIni_, section_, key.c_str()), u"<absent>") << Utf8FromWide(key);
    }
    const std::u16string& last = lines.back();
    EXPECT_EQ(Key(settingsIni_, section_, last.substr(0, last.find(u'=')).c_str()), last.substr(last.find(u'=') + 1));
    EXPECT_EQ(SectionLines(cacheIni, section_), lines);
    // The user's lists, not the model's bundle's.
    EXPECT_EQ(Key(settingsIni_, section_, u"Count"), u"1");
    EXPECT_EQ(Key(settingsIni_, section_, u"PresetList0"), folder + u"mine.tst");
    EXPECT_EQ(Key(settingsIni_, section_, u"PresetList0Name"), u"Mine");
    EXPECT_EQ(Key(settingsIni_, section_, u"QualityCount"), u"1");
    EXPECT_EQ(Key(settingsIni_, section_, u"QualityList0Name"), u"My quality");
    // The stamps are the printer's own through the rename's repair.
    EXPECT_EQ(Key(settingsIni_, stamp0, u"wdmWmChar"), u"MY OWN TEXT");
    EXPECT_EQ(Key(settingsIni_, stamp0, u"wdmWmFontPoint"), u"33");
}

TEST_F(PrinterInstall, InstallUpgradeAndRenameKeepEveryStore) {
    // A model without a default bundle, whose presets would take the place of the renamed lists.
    SetKey(GetModelIniPath(context_), GetLanguageSection(context_), u"DefaultTst", nullptr);
    WriteInstallIni("SetUserID=first1\r\n");
    EXPECT_TRUE(InstallPrinterSettings(printer_, nullptr, kInstallFull));
    EXPECT_EQ(InstallKey(u"SetUserID"), "<absent>");
    EXPECT_EQ(PrinterDataText(printer_, u"TAVLPrinterName"), section_);

    // An upgrade in per-user mode: the machine record is newer than the user's (none yet).
    ASSERT_TRUE(EnterPerUserMode());
    EXPECT_TRUE(WriteInstallRecord(printer_, kInstallTypeFull, kRecordFirstInstall));
    EXPECT_TRUE(CheckInstallState(printer_));
    uint16_t state = 99;
    EXPECT_TRUE(CompareInstallRecords(printer_, &state));
    EXPECT_EQ(state, kUserRecordCurrent);

    // The printer had another name: its lists and device-cache section follow it, the old stay.
    const std::u16string oldName = u"Old Office";
    SetPrinterDataW(printer_, const_cast<LPWSTR>(u"TAVLPrinterName"), REG_SZ,
                    reinterpret_cast<BYTE*>(const_cast<char16_t*>(oldName.c_str())),
                    static_cast<DWORD>((oldName.size() + 1) * 2));
    ClosePrinterContext(context_);
    FlushContextCache(1);
    context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    ASSERT_NE(context_, nullptr);
    const std::u16string listIni = GetSettingsIniPath(context_);
    SetKey(listIni, oldName, u"Count", u"1");
    SetKey(listIni, oldName, u"PresetList0", u"C:\\_tavl\\old.tst");
    SetKey(listIni, oldName, u"FreeSizeCount", u"2");
    WCHAR cacheIni[kPathChars] = {};
    MakeMachineSettingsPath(cacheIni, kPathChars, u"TV22J171.ini", context_);
    SetKey(cacheIni, oldName, u"BidiFunc", u"5");

    EXPECT_TRUE(HandlePrinterRename(context_));
    EXPECT_EQ(Key(listIni, section_, u"PresetList0"), u"C:\\_tavl\\old.tst");
    EXPECT_EQ(Key(listIni, section_, u"FreeSizeCount"), u"2");
    EXPECT_EQ(Key(listIni, oldName, u"PresetList0"), u"C:\\_tavl\\old.tst");
    EXPECT_EQ(Key(cacheIni, section_, u"BidiFunc"), u"5");
    EXPECT_EQ(Key(cacheIni, oldName, u"BidiFunc"), u"5");
    EXPECT_EQ(PrinterDataText(printer_, u"TAVLPrinterName"), section_);
    EXPECT_FALSE(HandlePrinterRename(context_));
}

}  // namespace
}  // namespace tavl::test
