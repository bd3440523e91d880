// When the once-per-printer preset refresh runs: by mode, the install marker, the refresh marker
// and setting 467, with the notice and the markers it leaves.
#include <gtest/gtest.h>

#include <string>

#include "common/preset_install/preset_refresh.h"
#include "common/settings_files/settings_files_fixture.h"
#include "common/system/printer_data.h"

namespace tavl::test {
namespace {

class RunPresetRefreshTest : public SettingsFilesTest {
protected:
    uint32_t PrinterDataMarker() {
        uint32_t value = 0;
        ReadPrinterDataValue(printer_, &value, sizeof value, u"PresetRefresh");
        return value;
    }
};

TEST_F(RunPresetRefreshTest, RunsOncePerPrinterByMode) {
    struct Case {
        int mode;
        const char16_t* packInstallDone;
        const char16_t* presetRefresh;
        LONG_PTR optionPageSetting;  // setting 467
        bool notice;
        bool marked;
    };
    const Case cases[] = {
        {kRefreshAfterDeviceApply, u"", u"", 0, false, true},
        {kRefreshAfterDeviceApply, u"", u"1", 0, false, false},   // ran already
        {kRefreshAtDeviceSheet, u"", u"", 0, true, false},        // the notice alone
        {kRefreshAtDeviceSheet, u"", u"", 1, true, true},
        {kRefreshAtDeviceSheet, u"1", u"", 1, false, false},      // a package install handled it
        {kRefreshAtDocumentSheet, u"", u"", 0, true, false},      // the OPTION page was not confirmed
        {kRefreshAtDocumentSheet, u"1", u"", 0, false, true},     // runs as after an apply
        {kRefreshAtDocumentSheet, u"", u"256", 0, true, false},   // only the marker's low byte counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetIniValue(SettingsIni(), PrinterSection(), u"PackInstallDone", c.packInstallDone);
        SetIniValue(SettingsIni(), PrinterSection(), u"PresetRefresh", c.presetRefresh);
        const uint32_t cleared = 0;
        ASSERT_TRUE(WritePrinterDataBinary(printer_, &cleared, sizeof cleared, u"PresetRefresh"));
        SetItemValue(context_, 467, c.optionPageSetting);
        machine::ClearMessageBoxes();
        EXPECT_TRUE(RunPresetRefresh(context_, c.mode));
        EXPECT_EQ(machine::RecordedMessageBoxes().size(), c.notice ? 1u : 0u);
        EXPECT_EQ(IniValue(SettingsIni(), PrinterSection(), u"PresetRefresh") == u"1", c.marked || c.presetRefresh == std::u16string(u"1"));
        EXPECT_EQ(PrinterDataMarker(), c.marked ? 1u : 0u);
    }
}

}  // namespace
}  // namespace tavl::test
