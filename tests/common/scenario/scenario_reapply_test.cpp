// A scenario exported on one machine and installed with a printer on a second machine: the second
// printer gets the first one's presets, qualities, printer-level settings, custom sizes and stamps.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "common/install/install_ini_keys.h"
#include "common/install/installing_flag.h"
#include "common/install/printer_install.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/stamp_entries.h"
#include "common/preset_install/install_lists.h"
#include "common/scenario/backup_folder.h"
#include "common/scenario/scenario_export.h"
#include "common/scenario/scenario_fixture.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/system/printer_paths.h"

namespace tavl::test {
namespace {

constexpr uint16_t kPresetSetting = 116;   // tdmHFFontPoint, preset class
constexpr uint16_t kQualitySetting = 138;  // tdmBrightness, quality class
constexpr uint16_t kPrinterSetting = 1300;  // wdmCustomFunc4, printer level
constexpr uint16_t kFreeSizeWidth = 832;
constexpr uint16_t kFreeSizeLength = 833;
constexpr int kStampCount = 6;

struct ListEntry {
    const char16_t* file;
    LONG_PTR value;
    const char16_t* name;
    const char16_t* comment;
};
constexpr ListEntry kPresets[] = {
    {u"user0000.tst", 10, u"Draft", u"quick"},
    {u"user0001.tst", 20, u"Report", u"two-sided"},
};
constexpr ListEntry kQuality = {u"fine.tsq", -7, u"Fine", u""};

std::u16string Text(PrinterContext* context, uint16_t id) {
    WCHAR text[300] = {};
    GetItemText(context, FindSettingItem(context, id), text, 300);
    return text;
}

std::u16string MachineFile(PrinterContext* context, const std::u16string& name) {
    WCHAR folder[kPathChars] = {};
    GetMachineSettingsDirectory(folder, kPathChars, context);
    return std::u16string(folder) + u"\\" + name;
}

// The printer's own lists and settings on the first machine.
void FillSourcePrinter(SampleMachine& source) {
    PrinterContext* context = source.Context();
    for (int i = 0; i < GetFreeSizeCount(); ++i) {
        SetItemText(context, FindSettingItem(context, kSettingFreeSizeName), (u"Size " + std::u16string(1, u'0' + i)).c_str());
        SetItemValue(context, kFreeSizeWidth, 5000 + 10 * i);
        SetItemValue(context, kFreeSizeLength, 8000);
        SaveFreeSize(context, i);
    }
    // One stamp more than the model has.
    for (int i = 0; i < kStampCount; ++i) {
        LoadModelStamp(context, i % 5);
        SaveStamp(context, i);
    }
    SetItemValue(context, kPrinterSetting, 1);
    for (const ListEntry& preset : kPresets) {
        SetItemValue(context, kPresetSetting, preset.value);
        const std::u16string path = MachineFile(context, preset.file);
        ASSERT_TRUE(SaveSettingsFile(source.Printer(), path.c_str(), kPartPreset, context));
        ASSERT_TRUE(AppendPresetEntry(context, path.c_str(), preset.name, preset.comment));
    }
    ASSERT_TRUE(AppendQualityEntry(context, MachineFile(context, kQuality.file).c_str(), kQuality.name));
    SetItemValue(context, kQualitySetting, kQuality.value);
    ASSERT_TRUE(SaveQualityByIndex(context, 0));
}

// Exports the scenario and hands back the package folder's files by name.
std::map<std::string, std::string> ExportPackage(SampleMachine& source, std::string& bundleName) {
    PrinterContext* context = source.Context();
    // The dialog has saved the chosen file before.
    EXPECT_TRUE(source.Machine().WriteHostFile(kChosen, "[x]\r\n"));
    WCHAR bundle[kPathChars] = {};
    EXPECT_EQ(CreateBackupFolder(kChosen, bundle, context), 1);
    EXPECT_TRUE(SaveSettingsFile(source.Printer(), bundle, kPartLanguageSection, context));
    EXPECT_EQ(ExportScenarioPackage(kChosen, bundle, context), 1);
    const std::filesystem::path host = source.Machine().HostPath(bundle);
    bundleName = host.filename().string();
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(host.parent_path())) {
        files[entry.path().filename().string()] = source.Machine().ReadHostFile(
            std::u16string(bundle).substr(0, std::u16string(bundle).rfind(u'\\') + 1) +
            WideFromUtf8(entry.path().filename().string()));
    }
    return files;
}

TEST(ScenarioReapply, ASecondMachineGetsTheExportedSettings) {
    std::map<std::string, std::string> package;
    std::string bundleName;
    {
        SampleMachine source;
        ASSERT_TRUE(source.Installed());
        FillSourcePrinter(source);
        package = ExportPackage(source, bundleName);
    }
    ASSERT_EQ(package.size(), 4u) << "the bundle, two presets and a quality";

    SampleMachine target;
    ASSERT_TRUE(target.Installed());
    // The installer puts the package beside the driver and names its bundle in the install INI.
    const std::u16string driverFolder = GetDriverDirectory(target.Context());
    for (const auto& [name, bytes] : package) {
        ASSERT_TRUE(target.Machine().WriteHostFile(driverFolder + WideFromUtf8(name), bytes));
    }
    WCHAR installIni[kPathChars] = {};
    BuildMachineInstallIniPath(installIni, kPathChars);
    ASSERT_TRUE(target.Machine().WriteHostFile(installIni, "[" + Utf8FromWide(setup::kSamplePrinterName) +
                                                               "]\r\nDefaultTst=" + bundleName + "\r\n"));
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, installIni);
    target.CloseContext();
    {
        InstallingFlagScope installing;
        ASSERT_TRUE(InstallPrinterSettings(target.Printer(), nullptr, kInstallFull));
    }

    PrinterContext* context = target.Context();
    // The install stored the bundle's printer-level settings with the printer's settings.
    WCHAR stored[16] = {};
    GetPrivateProfileStringW(setup::kSamplePrinterName, u"wdmCustomFunc4", u"", stored, 16, GetSettingsIniPath(context));
    EXPECT_EQ(std::u16string(stored), u"1");
    ASSERT_EQ(GetPresetCount(context), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ApplyPresetByIndex(context, i));
        EXPECT_EQ(GetItemValue(context, kPresetSetting), kPresets[i].value);
        EXPECT_EQ(Text(context, 841), kPresets[i].name);
        EXPECT_EQ(Text(context, 842), kPresets[i].comment);
    }
    ASSERT_EQ(GetQualityCount(context), 1);
    SetItemValue(context, kQualitySetting, 0);
    ASSERT_TRUE(ApplyQualityByIndex(context, 0));
    EXPECT_EQ(GetItemValue(context, kQualitySetting), kQuality.value);
    EXPECT_EQ(Text(context, 843), kQuality.name);
    LoadFreeSize(context, 3);
    EXPECT_EQ(Text(context, kSettingFreeSizeName), u"Size 3");
    EXPECT_EQ(GetItemValue(context, kFreeSizeWidth), 5030);
    // The stamps' count comes with them; their entries are then rebuilt from the model's stamps by
    // the install's repair, as a saved stamp lacks a key the model's stamps have.
    EXPECT_EQ(GetStampCount(context), kStampCount);
}

}  // namespace
}  // namespace tavl::test
