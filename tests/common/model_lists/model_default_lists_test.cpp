// The model's default custom sizes and stamps: the copy into the machine settings INI, the
// bundle's overrides, the version test and the repair of a printer's own lists.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "common/context/printer_context.h"
#include "common/files/folder_paths.h"
#include "common/model_lists/default_list_keys.h"
#include "common/model_lists/model_default_lists.h"
#include "common/model_tables/model_record.h"
#include "common/paper/stamp_entries.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/settings_files_fixture.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"
#include "support/child_processes.h"

namespace tavl::test {
namespace {

class ModelDefaultListsTest : public SettingsFilesTest {
protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        language_ = GetLanguageSection(context_);
        modelIni_ = std::u16string(GetDriverDirectory(context_)) + u"model_lists.ini";
        target_ = MachineFile(u"target.ini");
    }
    std::u16string Key(uint16_t id) { return GetSettingFieldName(context_, id); }
    std::u16string Entry(const char16_t* kind, int i) {
        return std::u16string(kind) + WideFromUtf8(std::to_string(i)) + language_;
    }
    // A stamp entry of the kind with every key set to "1" except the kind and the names.
    void WriteStamp(const std::u16string& ini, int i, int kind) {
        for (uint16_t id : StampEntryKeys()) SetIniValue(ini, Entry(u"Stamp", i), Key(id), u"1");
        SetIniValue(ini, Entry(u"Stamp", i), Key(kSettingWatermarkKind), kind == 1 ? u"1" : u"2");
    }

    std::u16string language_;
    std::u16string modelIni_;
    std::u16string target_;
};

TEST_F(ModelDefaultListsTest, OutdatedWhenTheMajorVersionDiffersOrTheVersionIsAbsent) {
    struct Case {
        const char16_t* version;
        BOOL outdated;
        BOOL absent;
    };
    const Case cases[] = {{u"317", FALSE, FALSE}, {u"310", FALSE, FALSE}, {u"299", TRUE, FALSE}, {nullptr, TRUE, TRUE}};
    for (const Case& c : cases) {
        WritePrivateProfileStringW(language_.c_str(), u"TstVersion", c.version, target_.c_str());
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, target_.c_str());
        BOOL absent = FALSE;
        EXPECT_EQ(IsSettingsIniOutdated(target_.c_str(), &absent, context_), c.outdated);
        EXPECT_EQ(absent, c.absent);
    }
}

TEST_F(ModelDefaultListsTest, CopiesEntriesAndKeysIntoAnOutdatedTargetOnly) {
    SetIniValue(modelIni_, language_, u"FreeSizeCount", u"2");
    SetIniValue(modelIni_, language_, u"StampCount", u"1");
    SetIniValue(modelIni_, language_, u"TstVersion", u"317");
    SetIniValue(modelIni_, language_, u"bIsBIDISupportForTAVL", u"1");
    SetIniValue(modelIni_, Entry(u"FreeSize", 1), Key(832), u"2100");
    SetIniValue(modelIni_, Entry(u"FreeSize", 1), u"TstVersion", u"317");
    WriteStamp(modelIni_, 0, 1);
    ASSERT_TRUE(CopyModelFreeSizesAndStamps(target_.c_str(), modelIni_.c_str(), context_));
    EXPECT_EQ(IniValue(target_, language_, u"FreeSizeCount"), u"2");
    EXPECT_EQ(IniValue(target_, Entry(u"FreeSize", 1), Key(832)), u"2100");
    EXPECT_EQ(IniValue(target_, Entry(u"FreeSize", 1), u"TstVersion"), u"317");
    EXPECT_EQ(IniValue(target_, Entry(u"Stamp", 0), Key(kSettingWatermarkKind)), u"1");
    EXPECT_EQ(IniValue(target_, language_, u"bIsBIDISupportForTAVL"), u"1");
    // Absent keys are written empty.
    EXPECT_NE(ReadFile(target_).find(Utf8FromWide(Key(833)) + "=\r\n"), std::string::npos);
    // A current target is left alone.
    SetIniValue(modelIni_, Entry(u"FreeSize", 1), Key(832), u"999");
    ASSERT_TRUE(CopyModelFreeSizesAndStamps(target_.c_str(), modelIni_.c_str(), context_));
    EXPECT_EQ(IniValue(target_, Entry(u"FreeSize", 1), Key(832)), u"2100");
}

// A copy stopped after any of its writes (its process killed there) is finished by the next copy,
// which leaves the target as an uncut copy does: the version, which says the lists are copied, is the
// copy's last write.
TEST_F(ModelDefaultListsTest, ACopyStoppedAfterAnyWriteIsFinishedByTheNext) {
    SetIniValue(modelIni_, language_, u"FreeSizeCount", u"1");
    SetIniValue(modelIni_, language_, u"TstVersion", u"317");
    SetIniValue(modelIni_, language_, u"bIsBIDISupportForTAVLModel", u"1");
    SetIniValue(modelIni_, language_, u"bIsBIDISupportForTAVLFont", u"0");
    SetIniValue(modelIni_, language_, u"bIsBIDISupportForTAVL", u"1");
    SetIniValue(modelIni_, Entry(u"FreeSize", 0), Key(832), u"2100");
    ASSERT_TRUE(CopyModelFreeSizesAndStamps(target_.c_str(), modelIni_.c_str(), context_));
    const std::string uncut = ReadFile(target_);
    for (int step = 1;; ++step) {
        SCOPED_TRACE("stopped after write " + std::to_string(step));
        ASSERT_TRUE(DeleteFileW(target_.c_str()));
        const pid_t child = StartChildProcess([&] {
            int writes = 0;
            machine::WatchStoredWrites([&](const std::u16string&) {
                if (++writes == step) raise(SIGKILL);
            });
            return CopyModelFreeSizesAndStamps(target_.c_str(), modelIni_.c_str(), context_) ? 0 : 1;
        });
        const int ended = WaitChildProcess(child);
        if (ended == 0) break;
        ASSERT_EQ(ended, 100) << "the copy failed";
        ASSERT_TRUE(CopyModelFreeSizesAndStamps(target_.c_str(), modelIni_.c_str(), context_));
        EXPECT_EQ(ReadFile(target_), uncut);
        if (HasFailure()) break;
    }
}

TEST_F(ModelDefaultListsTest, BundleValuesOverrideAndTheMarkerKeepsTheModelIniTime) {
    SetIniValue(modelIni_, language_, u"FreeSizeCount", u"1");
    SetIniValue(target_, Entry(u"FreeSize", 0), Key(832), u"100");
    SetIniValue(target_, Entry(u"FreeSize", 0), Key(833), u"200");
    const std::u16string bundle = MachineFile(u"default.tsb");
    SetIniValue(bundle, Entry(u"FreeSize", 0), Key(832), u"150");
    SetIniValue(bundle, Entry(u"FreeSize", 0), Key(833), u"");
    FILETIME before{};
    HANDLE file = CreateFileW(modelIni_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    GetFileTime(file, nullptr, nullptr, &before);
    CloseHandle(file);
    ASSERT_TRUE(ApplyBundleFreeSizes(context_, target_.c_str(), modelIni_.c_str(), bundle.c_str()));
    EXPECT_EQ(IniValue(target_, Entry(u"FreeSize", 0), Key(832)), u"150");
    EXPECT_EQ(IniValue(target_, Entry(u"FreeSize", 0), Key(833)), u"200");
    EXPECT_EQ(IniValue(modelIni_, u"BatchInstallDone", u"BatchInstallDone"), u"1");
    FILETIME after{};
    file = CreateFileW(modelIni_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    GetFileTime(file, nullptr, nullptr, &after);
    CloseHandle(file);
    EXPECT_EQ(after.dwLowDateTime, before.dwLowDateTime);
    EXPECT_EQ(after.dwHighDateTime, before.dwHighDateTime);
    // Without a bundle nothing is written.
    EXPECT_FALSE(ApplyBundleFreeSizes(context_, target_.c_str(), modelIni_.c_str(), MachineFile(u"none.tsb").c_str()));
}

TEST_F(ModelDefaultListsTest, StampRepairFollowsTheKeysTheKindNeeds) {
    const std::u16string ini = SettingsIni();
    SetIniValue(ini, language_, u"StampCount", u"1");
    WriteStamp(ini, 0, 2);
    SetIniValue(ini, Entry(u"Stamp", 0), Key(kSettingStampChar), u"");
    SetIniValue(ini, Entry(u"Stamp", 0), Key(861), u"Mine");
    ASSERT_TRUE(RepairUserFreeSizesAndStamps(context_));
    // An image stamp needs no text: no rebuild, the text stays empty.
    EXPECT_EQ(IniValue(ini, Entry(u"Stamp", 0), Key(kSettingStampChar)), u"");
    SetIniValue(ini, Entry(u"Stamp", 0), Key(kSettingStampImageName), u"");
    ASSERT_TRUE(RepairUserFreeSizesAndStamps(context_));
    // Rebuilt: the lost text comes from the model's stamp, the entry's own values stay.
    EXPECT_EQ(IniValue(ini, Entry(u"Stamp", 0), Key(kSettingStampChar)), u"CONFIDENTIAL");
    EXPECT_EQ(IniValue(ini, Entry(u"Stamp", 0), Key(861)), u"Mine");
    EXPECT_EQ(IniValue(ini, Entry(u"Stamp", 0), Key(kSettingWatermarkKind)), u"2");
}

// One incomplete entry rebuilds the list, and every entry keeps what the user gave it: a rebuilt
// entry starts from the model's stamp and takes the entry's own values over it.
TEST_F(ModelDefaultListsTest, StampRepairKeepsEveryUsersValue) {
    const std::u16string ini = SettingsIni();
    SetIniValue(ini, language_, u"StampCount", u"3");
    for (int i = 0; i < 3; ++i) WriteStamp(ini, i, 1);
    SetIniValue(ini, Entry(u"Stamp", 0), Key(kSettingStampChar), u"MY OWN TEXT");
    SetIniValue(ini, Entry(u"Stamp", 0), Key(862), u"33");
    SetIniValue(ini, Entry(u"Stamp", 2), Key(kSettingStampChar), u"THIRD");
    SetIniValue(ini, Entry(u"Stamp", 1), Key(860), u"");  // entry 1 lost its angle
    ASSERT_TRUE(RepairUserFreeSizesAndStamps(context_));

    // The list grows to the model's five built-in stamps.
    EXPECT_EQ(IniValue(ini, language_, u"StampCount"), u"5");
    EXPECT_EQ(IniValue(ini, Entry(u"Stamp", 0), Key(kSettingStampChar)), u"MY OWN TEXT");
    EXPECT_EQ(IniValue(ini, Entry(u"Stamp", 0), Key(862)), u"33");
    EXPECT_EQ(IniValue(ini, Entry(u"Stamp", 2), Key(kSettingStampChar)), u"THIRD");
    // The lost angle is the model's stamp 1's (0); entry 2 keeps its own values over the model's stamp 2.
    EXPECT_EQ(IniValue(ini, Entry(u"Stamp", 1), Key(860)), u"0");
    EXPECT_EQ(IniValue(ini, Entry(u"Stamp", 1), Key(862)), u"1");
    EXPECT_EQ(IniValue(ini, Entry(u"Stamp", 2), Key(860)), u"1");
}

}  // namespace
}  // namespace tavl::test
