// The document and device sheets used as a user uses them, through the spooler and the installed
// interface DLL: a combo on a page changed, OK pressed, and the setting read back by a context
// opened afresh, as another process would open it.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "platform/windows/commctrl.h"
#include "platform/dialogs/compstui.h"
#include "platform/spooler/devmode.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/user_input_control.h"
#include "platform/base/win32.h"
#include "platform/spooler/winddiui.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_mouse.h"
#include "printer_initialize.h"
#include "support/sheet_control_ids.h"
#include "ui2k/sample_printer_fixture.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kLandscapeRadio;
using test::kLayoutTab;
using test::kOutputSize;
using test::kPaperTab;
using test::kTray1PaperCombo;

constexpr int kPaperSizeCombo = 2041;        // its paper-size combo
constexpr uint16_t kTray1PaperSetting = 10175;  // tdmTray1Paper, a printer-level setting
constexpr int kOptionList = 2123;            // the device sheet's option list, on "Options"
constexpr LRESULT kTray2OptionKey = 143;
constexpr int kSourceCombo = 2028;           // the document sheet's paper-source combo, on "Setup"
constexpr LRESULT kTray2SourceOption = 3;    // its "Tray 2" row (IDS_SOURCE_TRAY2)     // its "Tray 2" row (the row's item data is its key)
constexpr uint16_t kSettingOneStepOption = 10023;  // tdmSourceOptionType1Step: Tray 2 installed
constexpr int kPagesPerSheetCheck = 2082;    // "Pages per sheet" on "Layout"
constexpr int kPagesPerSheetCombo = 2083;    // how many
constexpr LRESULT kFourPagesPerSheet = 65;   // its "4 pages per sheet" row (IDS_NUP_4IN1)
constexpr int kLandscapeOrderList = 2097;    // the landscape page orders
constexpr int kTwoSidedCheck = 2092;         // "Two-sided"
constexpr int kLandscapeEdgeList = 2098;     // the landscape binding edges

class SheetRoundTrip : public test::SamplePrinter {
protected:
    void SetUp() override {
        test::SamplePrinter::SetUp();
        machine::ClearDialogActions();
    }
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        test::SamplePrinter::TearDown();
    }

    static HWND CurrentPage(HWND sheet) {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }

    // The user's part: on the sheet's current page, picks the first row of the combo that is neither
    // the one shown nor the value avoided (the combo notifies its page as on a mouse choice) and
    // presses OK. *chosen receives the option value of the row picked.
    static void ChooseAnotherRowAndOk(HWND sheet, int comboId, LONG_PTR avoided, LONG_PTR* chosen) {
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        HWND combo = GetDlgItem(page, comboId);
        ASSERT_NE(combo, nullptr);
        const LRESULT rows = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        const LRESULT shown = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        int row = 0;
        while (row < rows && (row == shown || SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0) == avoided)) ++row;
        ASSERT_LT(row, rows) << "the combo offers another row";
        *chosen = SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0);
        ASSERT_TRUE(machine::ChooseListItem(combo, row));
        SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
    }

    // A context opened as a new process opens one: nothing of this process's contexts is reused.
    PrinterContext* OpenFresh() {
        FlushContextCache(1);
        return OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    }
    static LONG_PTR OptionValue(PrinterContext* context, uint16_t id) {
        return ReadItemOptionValue(context, FindSettingItem(context, id));
    }
    // The settings' option values as a new context reads them from the output device mode; each
    // pair is a setting and the value it must have.
    void ExpectOutputCarries(const DEVMODEW* out, std::initializer_list<std::pair<uint16_t, LONG_PTR>> settings) {
        PrinterContext* fresh = OpenFresh();
        ASSERT_NE(fresh, nullptr);
        ASSERT_EQ(MergeInputDevMode(fresh, reinterpret_cast<const DriverDevMode*>(out), kMergeInBuffer), 1);
        for (const auto& [id, value] : settings) EXPECT_EQ(OptionValue(fresh, id), value) << "setting " << id;
        ClosePrinterContext(fresh);
    }
    // The user's first steps to the quality sheet: "User defined" quality on "Setup", its settings
    // button, and OK on the sheet, after which the quality sheet opens.
    static void OpenQualitySettings(HWND sheet) {
        constexpr int kUserDefined = 2015, kQualitySettings = 2017;
        SendMessageW(GetDlgItem(CurrentPage(sheet), kUserDefined), BM_CLICK, 0, 0);
        machine::PumpMessages();
        SendMessageW(GetDlgItem(CurrentPage(sheet), kQualitySettings), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
    }
    // The setting's option value as a new context loads it from the printer's stores.
    LONG_PTR FreshOptionValue(uint16_t id) {
        PrinterContext* fresh = OpenFresh();
        EXPECT_NE(fresh, nullptr);
        if (!fresh) return -1;
        const LONG_PTR value = OptionValue(fresh, id);
        ClosePrinterContext(fresh);
        FlushContextCache(1);
        return value;
    }
};

// A document's settings leave the sheet in the caller's output device mode (the document save keeps
// no store a new context loads at open): the output carries the paper chosen, and a new context given
// that device mode shows it.
TEST_F(SheetRoundTrip, ThePaperChosenInTheDocumentSheetTravelsInTheOutputDeviceMode) {
    const LONG_PTR before = FreshOptionValue(kSettingPaperSize);
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    auto* out = reinterpret_cast<DEVMODEW*>(output.data());
    LONG_PTR chosen = -1;
    machine::ScriptDialogActions({[&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kPaperTab));
        ChooseAnotherRowAndOk(sheet, kPaperSizeCombo, before, &chosen);
    }});
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer_, Name(), out, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER), IDOK);
    ASSERT_NE(chosen, -1);

    PrinterContext* fresh = OpenFresh();
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(MergeInputDevMode(fresh, reinterpret_cast<const DriverDevMode*>(out), kMergeInBuffer), 1);
    EXPECT_EQ(OptionValue(fresh, kSettingPaperSize), chosen);
    EXPECT_TRUE(out->dmFields & DM_PAPERSIZE);
    EXPECT_EQ(out->dmPaperSize, GetItemValue(fresh, kSettingPaperSize));
    ClosePrinterContext(fresh);
}

// A printer-level setting is saved with the printer. The user of a printer its driver has set up
// opens Printing Preferences and presses OK, then Properties (one handle, the driver kept loaded, as
// in the printers folder), picks another paper for tray 1 and presses OK: a new context loads it.
TEST_F(SheetRoundTrip, TheTrayPaperChosenInTheDeviceSheetIsWhatANewContextLoads) {
    std::string report;
    ASSERT_TRUE(setup::InitializePrinter(Name(), report)) << report;
    const LONG_PTR before = FreshOptionValue(kTray1PaperSetting);
    HANDLE administered = OpenAdministered();
    ASSERT_NE(administered, nullptr);
    // The driver stays loaded from here on, as in the printers folder.
    ASSERT_NE(UiEntry<PFNPROPSHEETUI>("DrvDevicePropertySheets"), nullptr);

    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    machine::ScriptDialogActions({[](HWND sheet) { SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0); }});
    EXPECT_EQ(DocumentPropertiesW(nullptr, administered, Name(), reinterpret_cast<DEVMODEW*>(output.data()),
                                  nullptr, DM_IN_PROMPT | DM_OUT_BUFFER),
              IDOK);

    LONG_PTR chosen = -1;
    DWORD result = 0;
    EXPECT_EQ(RunDeviceSheetOn(
                  administered,
                  {[&](HWND sheet) { ChooseAnotherRowAndOk(sheet, kTray1PaperCombo, before, &chosen); }}, &result),
              CPSUI_OK);
    EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
    ClosePrinter(administered);
    ASSERT_NE(chosen, -1);

    EXPECT_EQ(FreshOptionValue(kTray1PaperSetting), chosen);

    // It is kept in the printer's data under "Tray1Paper": the paper's stored number in two bytes.
    PrinterContext* fresh = OpenFresh();
    ASSERT_NE(fresh, nullptr);
    const LONG_PTR stored = GetItemValue(fresh, kTray1PaperSetting);
    ClosePrinterContext(fresh);
    BYTE data[4] = {};
    DWORD type = 0, size = 0;
    ASSERT_EQ(GetPrinterDataW(printer_, const_cast<LPWSTR>(u"Tray1Paper"), &type, data, sizeof data, &size),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(size, 2u);
    EXPECT_EQ(data[0] | data[1] << 8, stored);
}

// Installed options are a printer-level setting: the sample printer comes with Tray 2; the user of
// the device sheet clicks "Tray 2" in the option list of "Options" to remove it and presses OK; the
// printer's paper sources then no longer offer Tray 2, to an application's DC_BINS as to the source
// combo of the document sheet.
TEST_F(SheetRoundTrip, TrayTwoRemovedInTheDeviceSheetIsNoLongerOfferedAsAPaperSource) {
    std::string report;
    ASSERT_TRUE(setup::InitializePrinter(Name(), report)) << report;
    const auto bins = [&] {
        std::vector<WORD> found(DeviceCapabilitiesW(Name(), nullptr, DC_BINS, nullptr, nullptr) > 0 ? 16 : 0);
        const int count = DeviceCapabilitiesW(Name(), nullptr, DC_BINS, reinterpret_cast<LPWSTR>(found.data()), nullptr);
        found.resize(count > 0 ? static_cast<size_t>(count) : 0);
        return found;
    };
    constexpr WORD kTray2Bin = 3;  // DMBIN_MIDDLE, the stored value of the Tray 2 source
    const std::vector<WORD> before = bins();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(std::count(before.begin(), before.end(), kTray2Bin), 1) << "Tray 2 comes installed";

    bool ticked = false;
    EXPECT_EQ(RunDeviceSheet({[&](HWND sheet) {
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        HWND options = GetDlgItem(page, kOptionList);
        ASSERT_NE(options, nullptr);
        const LRESULT rows = SendMessageW(options, LB_GETCOUNT, 0, 0);
        for (int row = 0; row < rows && !ticked; ++row) {
            if (SendMessageW(options, LB_GETITEMDATA, static_cast<WPARAM>(row), 0) != kTray2OptionKey) continue;
            ticked = machine::ChooseListItem(options, row);
            SendMessageW(options, WM_LBUTTONUP, 0, 0);
        }
        SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
    }}),
              CPSUI_OK);
    ASSERT_TRUE(ticked) << "the option list offers Tray 2";
    FlushContextCache(1);

    const std::vector<WORD> after = bins();
    EXPECT_EQ(std::count(after.begin(), after.end(), kTray2Bin), 0) << "DC_BINS leaves out the removed Tray 2";
    EXPECT_EQ(FreshOptionValue(kSettingOneStepOption), 0);

    // The document sheet's paper-source combo offers it too.
    std::vector<LRESULT> sources;
    machine::ScriptDialogActions({[&](HWND sheet) {
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        HWND combo = GetDlgItem(page, kSourceCombo);
        for (LRESULT row = 0; combo && row < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++row) {
            sources.push_back(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0));
        }
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    DocumentPropertiesW(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                        DM_IN_PROMPT | DM_OUT_BUFFER);
    EXPECT_FALSE(sources.empty());
    EXPECT_EQ(std::count(sources.begin(), sources.end(), kTray2SourceOption), 0) << "the source combo leaves it out";
}

// In landscape the user picks four pages per sheet in a landscape order and a landscape binding edge
// on "Layout" and presses OK: the output device mode carries both, and a new context given it shows
// them (a landscape order or edge is not taken for a wrong portrait one and replaced).
TEST_F(SheetRoundTrip, TheLandscapeOrderAndEdgeChosenTravelInTheOutputDeviceMode) {
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    auto* out = reinterpret_cast<DEVMODEW*>(output.data());
    LONG_PTR order = -1;
    LONG_PTR edge = -1;
    machine::ScriptDialogActions({[&](HWND sheet) {
        HWND tabs = GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL);
        ASSERT_TRUE(machine::SelectTab(tabs, kPaperTab));
        SendMessageW(GetDlgItem(CurrentPage(sheet), kLandscapeRadio), BM_CLICK, 0, 0);
        ASSERT_TRUE(machine::SelectTab(tabs, kLayoutTab));
        HWND layout = CurrentPage(sheet);
        SendMessageW(GetDlgItem(layout, kPagesPerSheetCheck), BM_CLICK, 0, 0);
        HWND howMany = GetDlgItem(layout, kPagesPerSheetCombo);
        for (int row = 0; row < SendMessageW(howMany, CB_GETCOUNT, 0, 0); ++row) {
            if (SendMessageW(howMany, CB_GETITEMDATA, static_cast<WPARAM>(row), 0) == kFourPagesPerSheet) {
                ASSERT_TRUE(machine::ChooseListItem(howMany, row));
            }
        }
        SendMessageW(GetDlgItem(layout, kTwoSidedCheck), BM_CLICK, 0, 0);
        machine::PumpMessages();
        // The last landscape order of four pages and the last landscape edge.
        HWND orders = GetDlgItem(layout, kLandscapeOrderList);
        HWND edges = GetDlgItem(layout, kLandscapeEdgeList);
        const LRESULT lastOrder = SendMessageW(orders, LB_GETCOUNT, 0, 0) - 1;
        const LRESULT lastEdge = SendMessageW(edges, LB_GETCOUNT, 0, 0) - 1;
        ASSERT_GT(lastOrder, 0);
        ASSERT_GT(lastEdge, 0);
        order = SendMessageW(orders, LB_GETITEMDATA, static_cast<WPARAM>(lastOrder), 0);
        edge = SendMessageW(edges, LB_GETITEMDATA, static_cast<WPARAM>(lastEdge), 0);
        ASSERT_TRUE(machine::ChooseListItem(orders, static_cast<int>(lastOrder)));
        ASSERT_TRUE(machine::ChooseListItem(edges, static_cast<int>(lastEdge)));
        SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
    }});
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer_, Name(), out, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(order, 6245) << "IDB_E_LAY_4D_L";
    EXPECT_EQ(edge, 6295) << "IDB_E_DUP_L_L";
    EXPECT_EQ(out->dmOrientation, DMORIENT_LANDSCAPE);

    ExpectOutputCarries(out, {{kSettingNupType, order}, {kSettingDuplexType, edge}});
}

// On a printer as the spooler sets it up, the user picks "User defined" quality on "Setup", opens its
// settings, ticks "TrueType as bitmap" on "Others" and presses OK twice: the output device mode asks
// for text as bitmaps, and says the printer takes them, without which the renderer ignores the choice.
TEST_F(SheetRoundTrip, TextAsBitmapChosenInTheQualitySheetReachesTheRenderer) {
    constexpr int kOthersTab = 2, kTextAsBitmap = 2280;
    std::string report;
    ASSERT_TRUE(setup::InitializePrinter(Name(), report)) << report;
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    auto* out = reinterpret_cast<DEVMODEW*>(output.data());
    bool ticked = false;
    machine::ScriptDialogActions({
        OpenQualitySettings,
        [&](HWND qualitySheet) {
            ASSERT_TRUE(machine::SelectTab(GetDlgItem(qualitySheet, IDC_PROPSHEET_TABCONTROL), kOthersTab));
            HWND box = GetDlgItem(CurrentPage(qualitySheet), kTextAsBitmap);
            ASSERT_NE(box, nullptr);
            SendMessageW(box, BM_CLICK, 0, 0);
            ticked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
            SendMessageW(GetDlgItem(qualitySheet, IDOK), BM_CLICK, 0, 0);
        },
    });
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer_, Name(), out, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER), IDOK);
    ASSERT_TRUE(ticked);

    PrinterContext* fresh = OpenFresh();
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(MergeInputDevMode(fresh, reinterpret_cast<const DriverDevMode*>(out), kMergeInBuffer), 1);
    EXPECT_EQ(GetItemValue(fresh, kSettingTextBitmap), 1);
    EXPECT_EQ(GetItemValue(fresh, kSettingTextBitmapSupport), 1);
    ClosePrinterContext(fresh);
}

// The option value of the row a combo shows, or -1.
LRESULT ShownOption(HWND combo) {
    const LRESULT row = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return row == CB_ERR ? -1 : SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0);
}

// The user picks "User defined" quality, opens its settings, finds the resolution and the dithering
// of the quality shown, picks 1200 dpi and photo dithering and presses OK twice: the output device
// mode carries both.
TEST_F(SheetRoundTrip, ResolutionAndDitheringChosenInTheQualitySheetTravelInTheOutputDeviceMode) {
    constexpr int kResolution = 2208, kDithering = 2233;
    constexpr LRESULT k600Dpi = 804, k1200Dpi = 805, kAutomatic = 84, kPhoto = 85;  // the rows' options
    constexpr uint16_t kSettingDitherType = 137;
    std::string report;
    ASSERT_TRUE(setup::InitializePrinter(Name(), report)) << report;
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    auto* out = reinterpret_cast<DEVMODEW*>(output.data());
    LRESULT shownResolution = -1, shownDithering = -1;
    bool chosen = false;
    machine::ScriptDialogActions({
        OpenQualitySettings,
        [&](HWND qualitySheet) {
            HWND page = CurrentPage(qualitySheet);
            shownResolution = ShownOption(GetDlgItem(page, kResolution));
            shownDithering = ShownOption(GetDlgItem(page, kDithering));
            chosen = test::ChooseOption(GetDlgItem(page, kResolution), k1200Dpi) &&
                     test::ChooseOption(GetDlgItem(page, kDithering), kPhoto);
            SendMessageW(GetDlgItem(qualitySheet, IDOK), BM_CLICK, 0, 0);
        },
    });
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer_, Name(), out, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(shownResolution, k600Dpi);
    EXPECT_EQ(shownDithering, kAutomatic);
    ASSERT_TRUE(chosen) << "the drop-downs offer 1200 dpi and photo dithering";

    ExpectOutputCarries(out, {{kSettingDstResolutionBoth, k1200Dpi}, {kSettingDitherType, kPhoto}});
}

// The user picks the custom output size on "Paper": its dialog shows the paper source and the
// orientation of the size; the user picks Tray 2 and landscape and presses OK twice: the output
// device mode carries both.
TEST_F(SheetRoundTrip, TheCustomOutputSizesTrayAndOrientationTravelInTheOutputDeviceMode) {
    constexpr int kOutputSize = 2050, kSource = 2347, kPortrait = 2351, kLandscape = 2352;
    constexpr LRESULT kCustomOutputSize = 751, kManualFeed = 4, kTray2 = 3;  // the rows' options
    constexpr uint16_t kSettingPrintFreeSizeTray = 346, kSettingPrintFreeSizeOrient = 347;
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    auto* out = reinterpret_cast<DEVMODEW*>(output.data());
    LRESULT shownSource = -1;
    bool portraitShown = false, chosen = false;
    machine::ScriptDialogActions({
        [&](HWND sheet) {
            ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kPaperTab));
            machine::PumpMessages();
            ASSERT_TRUE(test::ChooseOption(GetDlgItem(CurrentPage(sheet), kOutputSize), kCustomOutputSize));
            machine::PumpMessages();
            SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
        },
        [&](HWND sizes) {
            machine::PumpMessages();
            shownSource = ShownOption(GetDlgItem(sizes, kSource));
            portraitShown = SendMessageW(GetDlgItem(sizes, kPortrait), BM_GETCHECK, 0, 0) == BST_CHECKED;
            chosen = test::ChooseOption(GetDlgItem(sizes, kSource), kTray2);
            SendMessageW(GetDlgItem(sizes, kLandscape), BM_CLICK, 0, 0);
            machine::PumpMessages();
            SendMessageW(GetDlgItem(sizes, IDOK), BM_CLICK, 0, 0);
        },
    });
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer_, Name(), out, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(shownSource, kManualFeed);
    EXPECT_TRUE(portraitShown);
    ASSERT_TRUE(chosen) << "the paper source offers Tray 2";

    ExpectOutputCarries(out, {{kSettingPrintFreeSizeTray, kTray2}, {kSettingPrintFreeSizeOrient, kLandscape}});
}

}  // namespace
}  // namespace tavl
