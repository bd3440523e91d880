// Every page of both sheets of the sample printer, and every dialog a control of them opens, reached
// as a user reaches them (a tab chosen, a box ticked, a row of a list picked, a button clicked): no
// list, drop-down or field the user sees is empty, and every button says what it does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/devmode/devmode_layout.h"
#include "platform/dialogs/compstui.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/window_text.h"
#include "ui2k/sample_printer_fixture.h"
#include "ui2k/sheets/property_sheets.h"

namespace tavl {
namespace {

constexpr int kSetupTab = 0;
constexpr int kPaperTab = 1;
constexpr int kLayoutTab = 2;
constexpr int kUtilityTab = 3;

// One thing the user does on a page or dialog: clicks the control, or, given an option, picks the
// row of the list whose item data is that option.
constexpr LONG_PTR kClick = -1;
struct Step {
    int control;
    LONG_PTR option = kClick;
};

// A dialog reached from the one before: what the user does there, the last step opening the
// dialog with this caption.
struct Hop {
    std::vector<Step> steps;
    std::u16string caption;
};

// The way to a dialog from a page of the document sheet, and the controls of that dialog left out
// of the look (each list of them says why).
struct Route {
    const char* name;
    int tab;
    std::vector<Hop> hops;
    std::vector<int> leftOut;
};

std::u16string Text(HWND window) {
    WCHAR text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

bool Contains(const std::vector<int>& ids, int id) {
    for (int each : ids) {
        if (each == id) return true;
    }
    return false;
}

// The window's visible children: lists and drop-downs hold rows, fields hold text, buttons have
// their labels, the field with the focus too.
void ExpectFilled(HWND window, const std::string& where, const std::vector<int>& leftOut = {}) {
    const auto record = machine::DescribeWindow(window);
    ASSERT_TRUE(record) << where;
    int seen = 0;
    for (HWND child : record->children) {
        const auto control = machine::DescribeWindow(child);
        if (!control || !IsWindowVisible(child) || Contains(leftOut, control->id)) continue;
        ++seen;
        SCOPED_TRACE(where + ", control " + std::to_string(control->id));
        if (control->className == u"ComboBox") {
            EXPECT_GT(SendMessageW(child, CB_GETCOUNT, 0, 0), 0) << "an empty drop-down";
        } else if (control->className == u"ListBox") {
            EXPECT_GT(SendMessageW(child, LB_GETCOUNT, 0, 0), 0) << "an empty list";
        } else if (control->className == u"Edit") {
            EXPECT_FALSE(control->text.empty()) << "an empty field";
        } else if (control->className == u"Button") {
            EXPECT_FALSE(control->text.empty()) << "a button without its label";
            EXPECT_NE(control->text, u"...") << "a button without its label";
        }
    }
    EXPECT_GT(seen, 0) << where << " shows nothing";
}

// Every page of a sheet, each tab chosen in turn.
void ExpectEveryPageFilled(HWND sheet, const std::string& where) {
    HWND tabs = GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL);
    ASSERT_NE(tabs, nullptr) << where;
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    EXPECT_GT(count, 0) << where;
    for (int tab = 0; tab < count; ++tab) {
        ASSERT_TRUE(machine::SelectTab(tabs, tab));
        machine::PumpMessages();
        ExpectFilled(CurrentPage(sheet), where + " page " + std::to_string(tab + 1));
    }
}

void Do(HWND window, const Step& step) {
    HWND control = GetDlgItem(window, step.control);
    ASSERT_NE(control, nullptr) << "control " << step.control;
    if (step.option == kClick) {
        SendMessageW(control, BM_CLICK, 0, 0);
    } else {
        const LRESULT rows = SendMessageW(control, CB_GETCOUNT, 0, 0);
        int row = 0;
        while (row < rows && SendMessageW(control, CB_GETITEMDATA, static_cast<WPARAM>(row), 0) != step.option) ++row;
        ASSERT_LT(row, rows) << "control " << step.control << " offers option " << step.option;
        ASSERT_TRUE(machine::ChooseListItem(control, row));
    }
    machine::PumpMessages();
}

// Takes the route's hops from the window on: the last step of each opens the next dialog, and the
// last dialog is looked at and every dialog closed again.
void Follow(HWND window, const Route& route, size_t hop) {
    const Hop& here = route.hops[hop];
    ASSERT_FALSE(here.steps.empty());
    for (size_t i = 0; i + 1 < here.steps.size(); ++i) Do(window, here.steps[i]);
    bool opened = false;
    machine::ScriptDialogActions({[&](HWND dialog) {
        opened = true;
        machine::PumpMessages();
        // A sheet is known by its first page's title.
        const bool sheet = GetDlgItem(dialog, IDC_PROPSHEET_TABCONTROL) != nullptr;
        EXPECT_EQ(Text(sheet ? CurrentPage(dialog) : dialog), here.caption) << route.name;
        if (hop + 1 < route.hops.size()) {
            Follow(dialog, route, hop + 1);
        } else if (sheet) {
            ExpectEveryPageFilled(dialog, route.name);
        } else {
            ExpectFilled(dialog, route.name, route.leftOut);
        }
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    Do(window, here.steps.back());
    machine::ClearDialogActions();
    EXPECT_TRUE(opened) << route.name << ": control " << here.steps.back().control << " opened no dialog";
}

class EveryPageFilled : public test::SamplePrinter {
protected:
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        test::SamplePrinter::TearDown();
    }
    // Opens Printing Preferences as an application does, lets the user act on the sheet, and cancels.
    void OnDocumentSheet(const std::function<void(HWND sheet)>& user) {
        std::vector<BYTE> output(GetFullDevModeSize(), 0);
        bool shown = false;
        machine::ScriptDialogActions({[&](HWND sheet) {
            shown = true;
            user(sheet);
            SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        }});
        DocumentPropertiesW(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                            DM_IN_PROMPT | DM_OUT_BUFFER);
        machine::ClearDialogActions();
        EXPECT_TRUE(shown);
    }
};

TEST_F(EveryPageFilled, TheDocumentAndDeviceSheetsPages) {
    OnDocumentSheet([](HWND sheet) { ExpectEveryPageFilled(sheet, "document sheet"); });
    // Printer Properties, as the printers folder opens it.
    DEVICEPROPERTYHEADER device{sizeof(DEVICEPROPERTYHEADER), 0, printer_, Name()};
    DWORD result = 0;
    machine::ScriptDialogActions({[](HWND sheet) {
        ExpectEveryPageFilled(sheet, "device sheet");
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    ui::CallCommonPropertySheetUI(nullptr, ui::RunDevicePropertySheets, reinterpret_cast<LPARAM>(&device), &result);
}

TEST_F(EveryPageFilled, EveryDialogTheDocumentSheetsControlsOpen) {
    // The controls, by their ids on the pages' templates, and the options their rows carry.
    constexpr int kMaintenance = 2024, kLoad = 2174, kSavePreset = 2025, kUserDefined = 2015,
                  kQualitySettings = 2017, kInitialSettings = 2004, kPrintMethod = 2006;
    constexpr int kRotation = 2151, kUnit = 2152, kCustomSizes = 2153, kTimer = 2150, kGamma = 2164;
    constexpr int kOutputSize = 2050, kScale = 2052, kScaleType = 2059;
    constexpr int kMarginCheck = 2094, kMarginButton = 2099, kTextCheck = 2478, kTextForm = 2481;
    constexpr int kStampCheck = 2087, kEditStamp = 2089, kTextStamp = 2090, kImageStamp = 2091, kOverlay = 2096,
                  kBrowse = 2445, kBrowseOverlay = 2458;
    constexpr int kVersion = 2109;
    constexpr LONG_PTR kJobBinding = 54, kOverlayPrinting = 432, kCustomOutputSize = 751, kScaleApart = 63,
                       kOwnText = 742;
    // A new stamp's and overlay's name, text and file, the header and footer's own text and the job
    // stacker's file name, which the user types; the printer's own versions, which only a connected printer answers; the file
    // dialogs' lists of files, folders, file types and drives, which the platform's old-style file
    // dialog does not fill, and the file name the user types there.
    const std::vector<int> newTextStamp = {2407, 2409}, newImageStamp = {2437, 2439}, newOverlay = {2454, 2456},
                           ownText = {2532}, stackerFile = {25001}, printerVersions = {2610, 2611},
                           fileLists = {1120, 1121, 1136, 1137, 1152};
    const Route routes[] = {
        {"Maintenance", kSetupTab, {{{{kMaintenance}}, u"Preset Maintenance"}}, {}},
        {"Maintenance, Load", kSetupTab, {{{{kMaintenance}}, u"Preset Maintenance"}, {{{kLoad}}, u"Open"}}, fileLists},
        {"Save preset", kSetupTab, {{{{kSavePreset}}, u"Save Preset"}}, {}},
        {"User quality", kSetupTab, {{{{kUserDefined}, {kQualitySettings}}, u"Quality"}}, {}},
        {"Initial settings", kSetupTab, {{{{kInitialSettings}}, u"Initial Settings"}}, {}},
        {"Rotation", kSetupTab, {{{{kInitialSettings}}, u"Initial Settings"}, {{{kRotation}}, u"Rotation"}}, {}},
        {"Unit", kSetupTab, {{{{kInitialSettings}}, u"Initial Settings"}, {{{kUnit}}, u"Unit"}}, {}},
        {"Custom paper sizes", kSetupTab,
         {{{{kInitialSettings}}, u"Initial Settings"}, {{{kCustomSizes}}, u"Custom Paper Size"}}, {}},
        {"Timer", kSetupTab, {{{{kInitialSettings}}, u"Initial Settings"}, {{{kTimer}}, u"Timer"}}, {}},
        {"Printer gamma", kSetupTab, {{{{kInitialSettings}}, u"Initial Settings"}, {{{kGamma}}, u"Printer Gamma"}}, {}},
        {"Job binding", kSetupTab, {{{{kPrintMethod, kJobBinding}}, u"Job Stacker"}}, stackerFile},
        {"Overlay printing", kSetupTab, {{{{kPrintMethod, kOverlayPrinting}}, u"Save Overlay"}}, fileLists},
        {"Custom output size", kPaperTab, {{{{kOutputSize, kCustomOutputSize}}, u"Custom Size Input"}}, {}},
        {"Scale apart", kPaperTab, {{{{kScale}, {kScaleType, kScaleApart}}, u"Scale"}}, {}},
        {"Margin", kLayoutTab, {{{{kMarginCheck}, {kMarginButton}}, u"Margin, Header and Footer"}}, {}},
        {"Header and footer text", kLayoutTab,
         {{{{kMarginCheck}, {kMarginButton}}, u"Margin, Header and Footer"},
          {{{kTextCheck}, {kTextForm, kOwnText}}, u"Header and Footer Text"}},
         ownText},
        {"Edit stamp", kLayoutTab, {{{{kStampCheck}, {kEditStamp}}, u"Edit Text Stamp"}}, {}},
        {"Text stamp", kLayoutTab, {{{{kTextStamp}}, u"Text Stamp"}}, newTextStamp},
        {"Image stamp", kLayoutTab, {{{{kImageStamp}}, u"Image Stamp"}}, newImageStamp},
        {"Image stamp, Browse", kLayoutTab, {{{{kImageStamp}}, u"Image Stamp"}, {{{kBrowse}}, u"Browse"}}, fileLists},
        {"Overlay", kLayoutTab, {{{{kOverlay}}, u"Overlay"}}, newOverlay},
        {"Overlay, Browse", kLayoutTab, {{{{kOverlay}}, u"Overlay"}, {{{kBrowseOverlay}}, u"Browse Overlay"}}, fileLists},
        {"Version", kUtilityTab, {{{{kVersion}}, u"Version"}}, printerVersions},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        OnDocumentSheet([&](HWND sheet) {
            ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), route.tab));
            machine::PumpMessages();
            Follow(CurrentPage(sheet), route, 0);
        });
    }
}

// In landscape the Layout page shows the landscape page orders and binding edges in lists of their
// own, in place of the portrait ones.
TEST_F(EveryPageFilled, TheLandscapeOrdersAndEdges) {
    constexpr int kLandscapeRadio = 2043, kPagesPerSheet = 2082, kTwoSided = 2092;
    constexpr int kPortraitOrders = 2084, kLandscapeOrders = 2097, kPortraitEdges = 2086, kLandscapeEdges = 2098;
    OnDocumentSheet([&](HWND sheet) {
        HWND tabs = GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL);
        ASSERT_TRUE(machine::SelectTab(tabs, kPaperTab));
        Do(CurrentPage(sheet), {kLandscapeRadio});
        ASSERT_TRUE(machine::SelectTab(tabs, kLayoutTab));
        HWND layout = CurrentPage(sheet);
        Do(layout, {kPagesPerSheet});
        Do(layout, {kTwoSided});
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(layout, kPortraitOrders)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(layout, kPortraitEdges)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(layout, kLandscapeOrders)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(layout, kLandscapeEdges)));
        ExpectFilled(layout, "Layout in landscape");
    });
}

}  // namespace
}  // namespace tavl
