// What the user keeps in the document sheet stays theirs, driven as a user drives the sheet through
// the spooler and the installed interface DLL: settings changed but saved nowhere survive a visit
// to the preset maintenance dialog, a preset given a name in quotes keeps it, and the stamp list's
// Delete button follows the stamp selected, greyed for the model's own stamps only.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_input.h"
#include "support/sheet_control_ids.h"
#include "support/window_text.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kLayoutTab;
using test::kMaintenanceButton;
using test::kMaintenanceList;
using test::kNewTextStamp;
using test::kPaperTab;
using test::kPresetChoice;
using test::kScaleCheck;
using test::kScaleEdit;
using test::kStampList;

constexpr int kMaintenanceName = 2177;
constexpr int kStampCheckBox = 2087;  // on Layout
constexpr int kDeleteStamp = 2095;
constexpr int kTextStampName = 2407;  // in the text stamp dialog
// The model's own stamps come first; the user's own follow from this index on.
constexpr int kFirstUsersStamp = 5;

// The maintenance dialog lists the presets by the model's item of its list (unless the model
// describes it already, this machine's copy of the model description does).
constexpr char kMaintenanceListItem[] =
    "\r\n*OpenUI *TPD_IDC_MAINTENANCE_ICONLIST: PickOne\r\n"
    "*TPD_IDC_MAINTENANCE_ICONLIST: IDList { IDS_PRESET_KEY1 IDS_PRESET_KEY2 IDS_PRESET_KEY3 IDS_PRESET_KEY4 "
    "IDS_PRESET_KEY5 IDS_PRESET_KEY6 IDS_PRESET_KEY7 IDS_PRESET_KEY8 IDS_PRESET_KEY9 IDS_PRESET_KEY10 "
    "IDS_PRESET_KEY11 IDS_PRESET_KEY12 IDS_PRESET_KEY13 IDS_PRESET_KEY14 IDS_PRESET_KEY15 IDS_PRESET_KEY16 }\r\n"
    "*CloseUI: *TPD_IDC_MAINTENANCE_ICONLIST\r\n";

class SheetUserData : public test::SheetUser {
protected:
    void SetUp() override {
        test::SheetUser::SetUp();
        if (!ModelNames("*OpenUI *TPD_IDC_MAINTENANCE_ICONLIST")) {
            ASSERT_TRUE(AddToTheModel(kMaintenanceListItem));
        }
    }
};

// The user sets the scale to 77 (no preset matches the settings any more), opens the preset
// maintenance dialog from the Paper page, closes it without choosing anything, and presses OK.
TEST_F(SheetUserData, ScaleChangedButNotSavedSurvivesTheMaintenanceDialog) {
    std::u16string shownAfter;
    bool dialogShown = false;
    std::vector<BYTE> output;
    const LONG answer = RunPreferences(
        {[&](HWND sheet) {
             HWND paper = ShowTab(sheet, kPaperTab);
             HWND scale = GetDlgItem(paper, kScaleEdit);
             ASSERT_NE(scale, nullptr);
             if (!IsWindowEnabled(scale)) Click(GetDlgItem(paper, kScaleCheck));
             ASSERT_TRUE(IsWindowEnabled(scale));
             TypeInto(scale, u"77", GetDlgItem(paper, kScaleCheck));
             ASSERT_EQ(test::WindowText(scale), u"77");
             Click(GetDlgItem(paper, kMaintenanceButton));
             shownAfter = test::WindowText(scale);
             Click(GetDlgItem(sheet, IDOK));
         },
         [&](HWND maintenance) {
             dialogShown = true;
             Press(GetDlgItem(maintenance, IDCLOSE));
         }},
        &output);
    ASSERT_EQ(answer, IDOK);
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(shownAfter, u"77");
    // The application's device mode carries it: a context given it, as a print job's, holds 77.
    PrinterContext* job = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(MergeInputDevMode(job, reinterpret_cast<const DriverDevMode*>(output.data()), kMergeInBuffer), 1);
    EXPECT_EQ(GetItemValue(job, kSettingScaleH), 77);
    ClosePrinterContext(job);
}

// In the maintenance dialog the user names the second preset "Weekly" with its quotes: the preset
// choice lists it with them, in this sheet and in the next one.
TEST_F(SheetUserData, APresetNamedInQuotesKeepsThem) {
    const std::u16string name = u"\"Weekly\"";
    std::vector<std::u16string> listed, listedLater;
    std::vector<BYTE> output;
    RunPreferences({[&](HWND sheet) {
                        HWND setup = CurrentPage(sheet);
                        Click(GetDlgItem(setup, kMaintenanceButton));
                        listed = ComboTexts(GetDlgItem(setup, kPresetChoice));
                        Click(GetDlgItem(sheet, IDCANCEL));
                    },
                    [&](HWND maintenance) {
                        HWND list = GetDlgItem(maintenance, kMaintenanceList);
                        ASSERT_GE(SendMessageW(list, LB_GETCOUNT, 0, 0), 2) << "the printer has two presets";
                        ASSERT_TRUE(machine::ChooseListItem(list, 1));
                        machine::PumpMessages();
                        TypeInto(GetDlgItem(maintenance, kMaintenanceName), name, list);
                        Press(GetDlgItem(maintenance, IDCLOSE));
                    }},
                   &output);
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[1], name);
    RunPreferences({[&](HWND sheet) {
                        listedLater = ComboTexts(GetDlgItem(CurrentPage(sheet), kPresetChoice));
                        Click(GetDlgItem(sheet, IDCANCEL));
                    }},
                   &output);
    ASSERT_GE(listedLater.size(), 2u);
    EXPECT_EQ(listedLater[1], name);
}

// The user adds text stamps until one of their own is listed, then picks a stamp of the model's
// (Delete greyed) and then their own (Delete enabled again), and back.
TEST_F(SheetUserData, TheDeleteButtonFollowsTheSelectedStamp) {
    std::vector<bool> deleteEnabled;
    int added = 0;
    std::vector<machine::DialogAction> actions;
    actions.push_back([&](HWND sheet) {
        HWND layout = ShowTab(sheet, kLayoutTab);
        HWND list = GetDlgItem(layout, kStampList);
        HWND remove = GetDlgItem(layout, kDeleteStamp);
        ASSERT_TRUE(list && remove);
        // The stamp list is offered while stamps are on.
        HWND stampOn = GetDlgItem(layout, kStampCheckBox);
        ASSERT_NE(stampOn, nullptr);
        if (SendMessageW(stampOn, BM_GETCHECK, 0, 0) != BST_CHECKED) Click(stampOn);
        while (SendMessageW(list, CB_GETCOUNT, 0, 0) <= kFirstUsersStamp && added < kFirstUsersStamp) {
            ++added;
            Click(GetDlgItem(layout, kNewTextStamp));
        }
        const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
        ASSERT_GT(count, kFirstUsersStamp) << "a stamp of the user's own is listed";
        for (const LRESULT row : {LRESULT{0}, count - 1, LRESULT{1}, LRESULT{kFirstUsersStamp}}) {
            ASSERT_TRUE(machine::ChooseListItem(list, static_cast<int>(row)));
            machine::PumpMessages();
            deleteEnabled.push_back(IsWindowEnabled(remove) != FALSE);
        }
        Click(GetDlgItem(sheet, IDCANCEL));
    });
    // Each New opens the text stamp dialog: the user names the stamp and presses OK.
    for (int i = 0; i < kFirstUsersStamp; ++i) {
        actions.push_back([i](HWND dialog) {
            HWND nameEdit = GetDlgItem(dialog, kTextStampName);
            ASSERT_NE(nameEdit, nullptr);
            TypeInto(nameEdit, u"Mine " + std::u16string(1, static_cast<char16_t>(u'1' + i)), GetDlgItem(dialog, IDOK));
            Click(GetDlgItem(dialog, IDOK));
        });
    }
    std::vector<BYTE> output;
    RunPreferences(std::move(actions), &output);
    EXPECT_EQ(deleteEnabled, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace tavl
