// A sample context with the file-language section, the driver folder and a bundle path in the
// machine folder, and the names of its preset and quality lists as the settings INI holds them.
#pragma once

#include <string>
#include <vector>

#include "common/context/printer_context_open.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_files/settings_files_fixture.h"
#include "common/system/printer_paths.h"

namespace tavl::test {

class BundleTest : public SettingsFilesTest {
protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        language_ = GetFileLanguageSection(context_);
        driverFolder_ = GetDriverDirectory(context_);
        bundle_ = MachineFile(u"bundle.tsb");
    }
    std::vector<std::u16string> PresetNames() { return ListNames(u"PresetList", GetPresetCount(context_)); }
    std::vector<std::u16string> QualityNames() { return ListNames(u"QualityList", GetQualityCount(context_)); }

    std::u16string language_;
    std::u16string driverFolder_;
    std::u16string bundle_;

private:
    std::vector<std::u16string> ListNames(const std::u16string& list, int count) {
        std::vector<std::u16string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back(IniValue(SettingsIni(), PrinterSection(), list + WideFromUtf8(std::to_string(i)) + u"Name"));
        }
        return names;
    }
};

}  // namespace tavl::test
