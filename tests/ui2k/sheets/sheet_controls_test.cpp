// The document sheet's buttons, edits and spin bars used as a user uses them: an application opens
// Printing Preferences, the user picks black and white on "Setup", then on "Paper" landscape, types
// the number of copies and raises it with the spin bar, clicks "Collate", and presses OK; the
// application finds all four in its output device mode. The number of copies also comes from the
// clipboard, pasted as a user pastes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/devmode/devmode_layout.h"
#include "platform/base/wide_string.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_keys.h"
#include "support/clipboard_text.h"
#include "support/sheet_control_ids.h"
#include "support/window_text.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl {
namespace {

using test::kCopiesEdit;
using test::kLandscapeRadio;
using test::kMonoRadio;
using test::kPaperTab;
using test::kUtilityTab;

constexpr int kCollateCheck = 2069;    // "Collate" on Paper
constexpr int kCopiesSpin = 2066;      // the spin bar beside it

class SheetControls : public test::SamplePrinter {
protected:
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        test::SamplePrinter::TearDown();
    }
    static HWND CurrentPage(HWND sheet) {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    // Shows the document sheet as Printing Preferences does, the scripted actions running in it; the
    // button that closed it. The device mode it hands back goes to out, or is dropped.
    LONG ShowDocumentSheet(DEVMODEW* out = nullptr) {
        std::vector<BYTE> dropped(out ? 0 : GetFullDevModeSize(), 0);
        if (!out) out = reinterpret_cast<DEVMODEW*>(dropped.data());
        return DocumentPropertiesW(nullptr, printer_, Name(), out, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
    }
    // Selects the edit's text and types the characters, key by key, then moves the focus away.
    static void TypeInto(HWND edit, const char16_t* text, HWND next) {
        ASSERT_TRUE(machine::FocusControl(edit));
        SendMessageW(edit, EM_SETSEL, 0, -1);
        for (const char16_t* c = text; *c; ++c) SendMessageW(edit, WM_CHAR, *c, 0);
        SetFocus(next);
    }
};

TEST_F(SheetControls, OrientationCopiesCollateAndColourChosenOnTheSheetReachTheOutputDeviceMode) {
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    auto* out = reinterpret_cast<DEVMODEW*>(output.data());
    std::u16string copiesShown;
    LRESULT collateBefore = -1;
    LRESULT collateAfter = -1;
    machine::ScriptDialogActions({[&](HWND sheet) {
        HWND setup = CurrentPage(sheet);
        ASSERT_NE(GetDlgItem(setup, kMonoRadio), nullptr);
        SendMessageW(GetDlgItem(setup, kMonoRadio), BM_CLICK, 0, 0);
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kPaperTab));
        HWND paper = CurrentPage(sheet);
        SendMessageW(GetDlgItem(paper, kLandscapeRadio), BM_CLICK, 0, 0);
        TypeInto(GetDlgItem(paper, kCopiesEdit), u"3", GetDlgItem(paper, kCollateCheck));
        machine::PumpMessages();  // the page repaints before the user's next click
        // The up arrow of the spin bar beside it adds one.
        ASSERT_TRUE(machine::Scroll(GetDlgItem(paper, kCopiesSpin), SB_LINEUP, 0));
        // Collate follows the copies' rules; the user's click turns it the other way.
        collateBefore = SendMessageW(GetDlgItem(paper, kCollateCheck), BM_GETCHECK, 0, 0);
        SendMessageW(GetDlgItem(paper, kCollateCheck), BM_CLICK, 0, 0);
        machine::PumpMessages();
        collateAfter = SendMessageW(GetDlgItem(paper, kCollateCheck), BM_GETCHECK, 0, 0);
        WCHAR shown[32] = {};
        GetWindowTextW(GetDlgItem(paper, kCopiesEdit), shown, 32);
        copiesShown = shown;
        EXPECT_EQ(SendMessageW(GetDlgItem(paper, kLandscapeRadio), BM_GETCHECK, 0, 0), BST_CHECKED);
        SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
    }});
    ASSERT_EQ(ShowDocumentSheet(out), IDOK);
    EXPECT_EQ(copiesShown, u"4");
    EXPECT_EQ(out->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(out->dmCopies, 4);
    ASSERT_NE(collateBefore, -1);
    EXPECT_NE(collateAfter, collateBefore);
    EXPECT_EQ(out->dmCollate, collateAfter == BST_CHECKED ? DMCOLLATE_TRUE : DMCOLLATE_FALSE);
    EXPECT_EQ(out->dmColor, DMCOLOR_MONOCHROME);
}

// The user copies "12" elsewhere and pastes it into the number of copies. Ctrl+V reaches the edit as
// its control character, which the numeric edit's key filter drops as it drops every character but
// the digits and the point; Shift+Insert (as the edit's context menu) pastes, and the number pasted
// is stored and reaches the output device mode.
TEST_F(SheetControls, CopiesPastedIntoTheNumericEditReachTheOutputDeviceMode) {
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    auto* out = reinterpret_cast<DEVMODEW*>(output.data());
    std::u16string afterCtrlV, afterShiftInsert;
    machine::ScriptDialogActions({[&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kPaperTab));
        machine::PumpMessages();  // the page shows its settings
        HWND paper = CurrentPage(sheet);
        HWND copies = GetDlgItem(paper, kCopiesEdit);
        ASSERT_EQ(test::WindowText(copies), u"1");
        ASSERT_TRUE(test::PutTextOnClipboard(u"12"));
        ASSERT_TRUE(machine::FocusControl(copies));
        SendMessageW(copies, EM_SETSEL, 0, -1);
        machine::PressKey(copies, 'V', machine::kControl);
        afterCtrlV = test::WindowText(copies);
        SendMessageW(copies, EM_SETSEL, 0, -1);
        machine::PressKey(copies, VK_INSERT, machine::kShift);
        afterShiftInsert = test::WindowText(copies);
        SetFocus(GetDlgItem(paper, kCollateCheck));
        machine::PumpMessages();
        SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
    }});
    ASSERT_EQ(ShowDocumentSheet(out), IDOK);
    EXPECT_EQ(afterCtrlV, u"1") << "Ctrl+V is dropped by the key filter";
    EXPECT_EQ(afterShiftInsert, u"12");
    EXPECT_EQ(out->dmCopies, 12);
}

// The version dialog, opened with the Utility page's Version button, shows the page counter on its
// first tab; the second tab hides it and shows the tree of every page with each of its controls and
// the control's value, and going back to the first tab hides the tree again.
TEST_F(SheetControls, VersionDialogTabsShowTheCounterOrTheSettingsTree) {
    constexpr int kUtilityTab = 3, kVersionButton = 2109;
    constexpr int kTabs = 2620, kTree = 2621, kCounter = 2616;
    struct Shown {
        bool counter, tree;
    };
    std::vector<std::u16string> captions, pages, setupControls;
    std::vector<Shown> shown;
    bool opened = false;
    machine::ScriptDialogActions({[&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kUtilityTab));
        HWND utility = CurrentPage(sheet);
        machine::ScriptDialogActions({[&](HWND version) {
            opened = true;
            machine::PumpMessages();
            HWND tabs = GetDlgItem(version, kTabs), tree = GetDlgItem(version, kTree);
            const auto look = [&] {
                machine::PumpMessages();
                shown.push_back({IsWindowVisible(GetDlgItem(version, kCounter)) != FALSE, IsWindowVisible(tree) != FALSE});
            };
            const LRESULT tabCount = SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
            for (LRESULT i = 0; i < tabCount; ++i) {
                WCHAR text[64] = {};
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = text;
                item.cchTextMax = 64;
                SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
                captions.push_back(text);
            }
            look();
            ASSERT_TRUE(machine::SelectTab(tabs, 1));
            look();
            const auto textOf = [&](HTREEITEM node) {
                WCHAR text[128] = {};
                TVITEMW item{};
                item.mask = TVIF_TEXT;
                item.hItem = node;
                item.pszText = text;
                item.cchTextMax = 128;
                SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
                return std::u16string(text);
            };
            const auto next = [&](HTREEITEM node, UINT how) {
                return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(node)));
            };
            HTREEITEM first = next(nullptr, TVGN_ROOT);
            for (HTREEITEM page = first; page; page = next(page, TVGN_NEXT)) pages.push_back(textOf(page));
            for (HTREEITEM control = first ? next(first, TVGN_CHILD) : nullptr; control; control = next(control, TVGN_NEXT))
                setupControls.push_back(textOf(control));
            ASSERT_TRUE(machine::SelectTab(tabs, 0));
            look();
            SendMessageW(version, WM_COMMAND, IDCANCEL, 0);
        }});
        SendMessageW(GetDlgItem(utility, kVersionButton), BM_CLICK, 0, 0);
        machine::ClearDialogActions();
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    ShowDocumentSheet();
    ASSERT_TRUE(opened) << "the Version button opens the version dialog";
    EXPECT_EQ(captions, (std::vector<std::u16string>{u"Counter", u"Settings"}));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].counter && !shown[0].tree) << "the first tab: the counter";
    EXPECT_TRUE(!shown[1].counter && shown[1].tree) << "the second tab: the settings tree";
    EXPECT_TRUE(shown[2].counter && !shown[2].tree) << "back on the first tab";
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front(), u"TPD_IDD_SETUP");
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"TPD_IDD_DIALOG_VERSION"), pages.end());
    // The colour choice of the Setup page, with its value: the id of the "Colour" button chosen.
    EXPECT_NE(std::find(setupControls.begin(), setupControls.end(), u"TPD_RADIOLIST_6\uFF1A2018"), setupControls.end());
}

// The version dialog, opened with the Utility page's Version button, asks the printer's device for
// its versions as it opens and shows them under "System:" and "TAVL:": what the device answers at
// that moment (also after the answer changed since the sheet opened), and nothing when the device
// does not answer.
TEST_F(SheetControls, VersionDialogShowsTheVersionsTheDeviceAnswers) {
    constexpr int kUtilityTab = 3, kVersionButton = 2109, kDriverName = 2601, kSystem = 2610, kTavl = 2611;
    constexpr char16_t kDevices[] = u"C:\\WINDOWS\\system32\\TavlDevices.ini";
    struct Case {
        const char* name;
        std::string device;  // the description the device answers from when the dialog opens; empty: as set up
        std::u16string system, tavl;
    };
    const Case cases[] = {
        {"the sample device as set up", "", u"1.00", u"TAVL 3.0"},
        {"a device answering other versions",
         "[TAVL Office 5000]\r\nModel=TAVL Office 5000\r\nSystemVersion=2.05\r\nEmulationVersion=TAVL 3.1\r\n",
         u"2.05", u"TAVL 3.1"},
        {"a device that does not answer", "[TAVL Office 5000]\r\nModel=TAVL Office 5000\r\nAnswer=fail\r\n", u"",
         u""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::u16string driverName, system = u"(not opened)", tavl = u"(not opened)";
        machine::ScriptDialogActions({[&](HWND sheet) {
            ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kUtilityTab));
            machine::PumpMessages();
            HWND utility = CurrentPage(sheet);
            if (!each.device.empty()) {
                ASSERT_TRUE(machine_.WriteHostFile(kDevices, each.device));
            }
            machine::ScriptDialogActions({[&](HWND version) {
                machine::PumpMessages();
                driverName = test::WindowText(GetDlgItem(version, kDriverName));
                system = test::WindowText(GetDlgItem(version, kSystem));
                tavl = test::WindowText(GetDlgItem(version, kTavl));
                SendMessageW(version, WM_COMMAND, IDCANCEL, 0);
            }});
            SendMessageW(GetDlgItem(utility, kVersionButton), BM_CLICK, 0, 0);
            machine::ClearDialogActions();
            SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        }});
        ShowDocumentSheet();
        machine::ClearDialogActions();
        EXPECT_EQ(driverName, u"Driver name:\nTAVL Office 5000 Driver");
        EXPECT_EQ(Utf8FromWide(system), Utf8FromWide(each.system));
        EXPECT_EQ(Utf8FromWide(tavl), Utf8FromWide(each.tavl));
    }
}

}  // namespace
}  // namespace tavl
