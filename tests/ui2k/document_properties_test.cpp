// DocumentPropertiesW on the sample printer: the spooler loads tavlui, which answers the size, writes
// the printer's settings out and merges a caller's device mode in without a sheet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "platform/spooler/devmode.h"
#include "printer_initialize.h"
#include "platform/windows/user32.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "ui2k/devmode_buffers.h"
#include "ui2k/sample_printer_fixture.h"
#include "support/printer_info.h"

namespace tavl::test {
namespace {

class DocumentProperties : public SamplePrinter {
protected:
    LONG Call(DEVMODEW* output, DEVMODEW* input, DWORD mode) {
        return DocumentPropertiesW(nullptr, printer_, Name(), output, input, mode);
    }
    // A buffer of the driver's size holding the printer's current settings.
    std::vector<BYTE> CurrentDevMode() {
        std::vector<BYTE> buffer(kFullDevModeSize);
        EXPECT_EQ(Call(AsDevMode(buffer), nullptr, DM_OUT_BUFFER), IDOK);
        return buffer;
    }
    static DEVMODEW* AsDevMode(std::vector<BYTE>& buffer) { return reinterpret_cast<DEVMODEW*>(buffer.data()); }
};

TEST_F(DocumentProperties, SizeQueriesAnswerTheFullDeviceModeSize) {
    EXPECT_EQ(Call(nullptr, nullptr, 0), kFullDevModeSize);
    EXPECT_EQ(Call(nullptr, nullptr, DM_OUT_BUFFER), kFullDevModeSize);
}

TEST_F(DocumentProperties, OutputBufferGetsThePrintersSettings) {
    std::vector<BYTE> buffer = CurrentDevMode();
    const DEVMODEW& devmode = *AsDevMode(buffer);
    EXPECT_EQ(devmode.dmSize, sizeof(DEVMODEW));
    EXPECT_EQ(devmode.dmSize + devmode.dmDriverExtra, kFullDevModeSize);
    EXPECT_EQ(devmode.dmSpecVersion, DM_SPECVERSION);
    EXPECT_EQ(devmode.dmOrientation, DMORIENT_PORTRAIT);
}

// The output an application asks for without an input names the printer, and so does the
// printer's default device mode the driver gives when the printer is added, as the spooler keeps
// them.
TEST_F(DocumentProperties, TheDefaultOutputNamesThePrinter) {
    std::vector<BYTE> buffer = CurrentDevMode();
    EXPECT_EQ(std::u16string(AsDevMode(buffer)->dmDeviceName), std::u16string(Name()));
    std::string report;
    ASSERT_TRUE(setup::InitializePrinter(Name(), report)) << report;
    DWORD needed = 0;
    GetPrinterW(printer_, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterW(printer_, 2, info.data(), needed, &needed));
    const DEVMODEW* stored = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::u16string(stored->dmDeviceName), std::u16string(Name()));
    buffer = CurrentDevMode();
    EXPECT_EQ(std::u16string(AsDevMode(buffer)->dmDeviceName), std::u16string(Name()));
}

TEST_F(DocumentProperties, InputBufferIsMergedIntoTheOutput) {
    std::vector<BYTE> input = CurrentDevMode();
    AsDevMode(input)->dmOrientation = DMORIENT_LANDSCAPE;
    AsDevMode(input)->dmFields |= DM_ORIENTATION;
    std::vector<BYTE> output(kFullDevModeSize);
    ASSERT_EQ(Call(AsDevMode(output), AsDevMode(input), DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(AsDevMode(output)->dmOrientation, DMORIENT_LANDSCAPE);
    // A plain copy afterwards still shows the printer's own setting.
    std::vector<BYTE> current = CurrentDevMode();
    EXPECT_EQ(AsDevMode(current)->dmOrientation, DMORIENT_PORTRAIT);
}

// The driver's own settings merged back silently come out as they went in: an application that keeps
// the printer's device mode and hands it back gets the same settings (the resolution pair included).
TEST_F(DocumentProperties, TheDriversOwnDeviceModeMergedSilentlyComesOutUnchanged) {
    constexpr size_t kDstResolutionBothOffset = 575;  // tdmDstResolutionBoth, one byte
    std::vector<BYTE> input = CurrentDevMode();
    std::vector<BYTE> output(kFullDevModeSize);
    ASSERT_EQ(Call(AsDevMode(output), AsDevMode(input), DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(output[kDstResolutionBothOffset], input[kDstResolutionBothOffset]);
    for (size_t offset = 0; offset < output.size(); ++offset) {
        EXPECT_EQ(output[offset], input[offset]) << "byte " << offset;
    }
}

// The printer's default device mode holds the user's media type (a media type the model offers, not
// announced in dmFields). An application hands in a device mode announcing a media type the driver
// does not know: refused, it changes nothing, so the output still carries the user's media type in
// the public field and in the setting behind it.
TEST_F(DocumentProperties, ARefusedMediaTypeLeavesTheUsersMediaType) {
    constexpr DWORD kThick = 257;
    PrinterContext* context = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    ASSERT_NE(context, nullptr);
    const size_t mediaAt = GetItemAddress(context, FindSettingItem(context, kSettingMediaType)) - context->devMode->bytes;
    ClosePrinterContext(context);
    FlushContextCache(1);
    const auto settingOf = [mediaAt](const std::vector<BYTE>& devmode) {
        uint16_t value = 0;
        std::memcpy(&value, devmode.data() + mediaAt, sizeof value);
        return DWORD{value};
    };

    std::vector<BYTE> users = CurrentDevMode();
    const auto thick = static_cast<uint16_t>(kThick);
    std::memcpy(users.data() + mediaAt, &thick, sizeof thick);
    AsDevMode(users)->dmMediaType = kThick;
    AsDevMode(users)->dmFields &= ~static_cast<DWORD>(DM_MEDIATYPE);
    ASSERT_TRUE(test::ChangePrinterInfo(Name(), [&](PRINTER_INFO_2W& info) { info.pDevMode = AsDevMode(users); }));

    // The application's public fields alone, announcing only its media type.
    std::vector<BYTE> input(users.begin(), users.begin() + sizeof(DEVMODEW));
    AsDevMode(input)->dmDriverExtra = 0;
    AsDevMode(input)->dmFields = DM_MEDIATYPE;
    AsDevMode(input)->dmMediaType = 5000;
    std::vector<BYTE> output(kFullDevModeSize);
    ASSERT_EQ(Call(AsDevMode(output), AsDevMode(input), DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(settingOf(output), kThick);
    EXPECT_EQ(AsDevMode(output)->dmMediaType, kThick);
    EXPECT_FALSE(AsDevMode(output)->dmFields & DM_MEDIATYPE);
}

// The first sheet of a new printer takes the default trays its device reported, which it keeps
// even when nobody accepts it, and so answers OK; from then on a sheet nobody accepts answers Cancel.
TEST_F(DocumentProperties, APromptOpensTheSheetAndNobodyAcceptingItAnswersCancel) {
    std::vector<BYTE> output(kFullDevModeSize);
    EXPECT_EQ(Call(AsDevMode(output), nullptr, DM_IN_PROMPT | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(Call(AsDevMode(output), nullptr, DM_IN_PROMPT | DM_OUT_BUFFER), IDCANCEL);
}

TEST_F(DocumentProperties, AdvancedPropertiesAnswerTheSizeWithoutAnOutput) {
    using Advanced = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*);
    const auto advanced = UiEntry<Advanced>("DrvAdvancedDocumentProperties");
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(advanced(nullptr, printer_, Name(), nullptr, nullptr), kFullDevModeSize);
    std::vector<BYTE> output(kFullDevModeSize);
    // The first sheet takes the device's default trays (answering OK); the next one nobody accepts.
    advanced(nullptr, printer_, Name(), AsDevMode(output), nullptr);
    EXPECT_EQ(advanced(nullptr, printer_, Name(), AsDevMode(output), nullptr), 0);  // no sheet: not OK
}

}  // namespace
}  // namespace tavl::test
