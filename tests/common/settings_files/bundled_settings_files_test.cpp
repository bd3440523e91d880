// The settings files the sample model ships (its presets, its quality and its default bundle, in
// each language's section) hold what the model's defaults give, apart from what each file is for:
// every setting the file carries is the value a printer of that language gets by default, every
// setting its load reads is there, and nothing else is. The expected section is written by the
// driver itself from the model's defaults, as a user's save would write it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_defaults.h"
#include "common/files/settings_folders.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/printer_level_transfer.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/system/printer_identity.h"
#include "machine_setup.h"
#include "printer_initialize.h"
#include "platform/base/win32.h"
#include "platform/spooler/devmode.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr uint16_t kSettingBrightness = 138;  // tdmBrightness
constexpr char16_t kExpectedFile[] = u"C:\\expected.ini";

using Section = std::map<std::string, std::string>;

// The keys and values of one section of INI text, in the file's own bytes.
Section ReadSection(const std::string& text, const std::string& name) {
    Section keys;
    bool inside = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + name + "]";
            continue;
        }
        const size_t equals = line.find('=');
        if (inside && equals != std::string::npos) keys.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return keys;
}

std::string HostFile(const char* name) {
    const std::string path = std::string(TAVL_SOURCE_DIR) + "/samples/" + name;
    FILE* file = std::fopen(path.c_str(), "rb");
    std::string text;
    if (!file) return text;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, read);
    std::fclose(file);
    return text;
}

enum class Kind { Preset, Quality, Bundle };

struct BundledFile {
    const char* name;
    Kind kind;
    // What the file is for: settings that differ from the model's defaults, {id, value}.
    std::vector<std::pair<uint16_t, LONG_PTR>> purpose;
    // Keys of the section that are no settings: the file's name, comment and lists.
    std::vector<std::string> ownKeys;
};

const BundledFile kFiles[] = {
    {"TVK7K1P1.tsd", Kind::Preset, {}, {"setname", "setcomment"}},
    {"TVK7K1P2.tsd", Kind::Preset, {{kSettingColor, DMCOLOR_MONOCHROME}}, {"setname", "setcomment"}},
    {"TVK7K1Q1.tsq", Kind::Quality, {{kSettingBrightness, 10}}, {"qualityname"}},
    {"TVK7K1DF.tsb",
     Kind::Bundle,
     {},
     {"TstVersion", "TstMachine", "TstLanguage", "TstOSKind", "NumDeficonfiles", "Deficonfiles1", "Deficonfiles2",
      "NumDefqualityfiles", "Defqualityfiles1", "FreeSizeCount", "StampCount"}},
};

void PrintTo(const BundledFile& file, std::ostream* out) { *out << file.name; }

struct Language {
    const char* name;
    setup::MachineLanguage language;
    const char* section;
};
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }
const Language kLanguages[] = {
    {"English", setup::MachineLanguage::English, "us"},
    {"Japanese", setup::MachineLanguage::Japanese, "jp"},
};

class BundledSettingsFiles : public testing::TestWithParam<std::tuple<BundledFile, Language>> {
protected:
    void SetUp() override {
        const Language& language = std::get<1>(GetParam());
        if (language.language != setup::MachineLanguage::English) {
            ASSERT_TRUE(setup::SetMachineLanguage(language.language));
        }
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        ASSERT_TRUE(CreateSettingsRootDirectory(printer_));
        // Initialised by its driver, as the spooler does once it added the printer: the printer
        // takes the machine's language.
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
        context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        ASSERT_NE(context_, nullptr);
    }
    void TearDown() override {
        if (context_) ClosePrinterContext(context_);
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
        setup::SetMachineLanguage(setup::MachineLanguage::English);
    }

    // The section the driver writes for the file's part from the model's defaults and its purpose.
    Section Expected(const BundledFile& file) {
        BuildDefaultDevMode(context_);
        for (const auto& [id, value] : file.purpose) SetItemValue(context_, id, value);
        DeleteFileW(kExpectedFile);
        switch (file.kind) {
            case Kind::Preset:
                EXPECT_TRUE(SaveSettingsFile(printer_, kExpectedFile, kPartPreset | kPartDriverSection, context_));
                break;
            case Kind::Quality:
                EXPECT_TRUE(SaveSettingsFile(printer_, kExpectedFile, kPartQuality, context_));
                break;
            case Kind::Bundle:
                EXPECT_TRUE(SaveSettingsFile(printer_, kExpectedFile, kPartBundle, context_));
                for (const SettingIdRange& range : kPrinterLevelRanges) {
                    TransferItemRange(kExpectedFile, kPartBundle | kPartWrite, context_, GetPrinterName(context_),
                                      range.first, range.last);
                }
                break;
        }
        std::u16string section = GetPrinterName(context_);
        return ReadSection(machine_.ReadHostFile(kExpectedFile), std::string(section.begin(), section.end()));
    }

    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
    PrinterContext* context_ = nullptr;
};

TEST_P(BundledSettingsFiles, HoldTheModelsDefaultsAndTheirPurpose) {
    const auto& [file, language] = GetParam();
    const Section shipped = ReadSection(HostFile(file.name), language.section);
    ASSERT_FALSE(shipped.empty()) << file.name << " [" << language.section << "]";
    const Section expected = Expected(file);
    ASSERT_FALSE(expected.empty());

    std::string wrong, missing, extra;
    for (const auto& [key, value] : expected) {
        const auto found = shipped.find(key);
        if (found == shipped.end()) {
            missing += key + "=" + value + "\n";
        } else if (found->second != value) {
            wrong += key + "=" + found->second + " (the model gives " + value + ")\n";
        }
    }
    for (const auto& [key, value] : shipped) {
        if (expected.count(key) == 0 && std::find(file.ownKeys.begin(), file.ownKeys.end(), key) == file.ownKeys.end())
            extra += key + "=" + value + "\n";
    }
    EXPECT_EQ(wrong, "") << "values other than the model's";
    EXPECT_EQ(missing, "") << "settings its load reads";
    EXPECT_EQ(extra, "") << "keys its load never reads";
}

INSTANTIATE_TEST_SUITE_P(Samples, BundledSettingsFiles, testing::Combine(testing::ValuesIn(kFiles), testing::ValuesIn(kLanguages)),
                         [](const testing::TestParamInfo<std::tuple<BundledFile, Language>>& info) {
                             std::string name = std::get<0>(info.param).name;
                             name = name.substr(0, name.find('.')) + std::get<1>(info.param).name;
                             return name;
                         });

}  // namespace
}  // namespace tavl
