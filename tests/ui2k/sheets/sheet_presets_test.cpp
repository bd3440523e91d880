// The sample printer's presets used as a user uses them in Printing Preferences: the second preset
// chosen in the Preset name list does what its name says in the application's output device mode,
// and the maintenance dialog's Delete asks first and deletes the selected preset only on OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/devmode/devmode_layout.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user32.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

constexpr int kPresetChoice = 2023;  // "Preset name" on Setup
constexpr int kMaintenanceButton = 2024;
constexpr int kMonoRadio = 2019;  // "Black and white" on Setup
constexpr int kMaintenanceList = 2171;
constexpr int kDeleteButton = 2172;

class SheetPresets : public test::SheetUser {};

// The user picks "Black and white" in the Preset name list on Setup and presses OK: the page shows
// black and white chosen, and the application prints in black and white.
TEST_F(SheetPresets, TheSecondPresetChosenPrintsInBlackAndWhite) {
    std::vector<std::u16string> listed;
    LRESULT monoBefore = -1, monoAfter = -1;
    std::vector<BYTE> output;
    const LONG answer = RunPreferences({[&](HWND sheet) {
                                           HWND setup = CurrentPage(sheet);
                                           HWND presets = GetDlgItem(setup, kPresetChoice);
                                           listed = ComboTexts(presets);
                                           monoBefore = SendMessageW(GetDlgItem(setup, kMonoRadio), BM_GETCHECK, 0, 0);
                                           ASSERT_TRUE(machine::ChooseListItem(presets, 1));
                                           machine::PumpMessages();
                                           monoAfter = SendMessageW(GetDlgItem(setup, kMonoRadio), BM_GETCHECK, 0, 0);
                                           Click(GetDlgItem(sheet, IDOK));
                                       }},
                                       &output);
    ASSERT_EQ(answer, IDOK);
    ASSERT_EQ(listed, (std::vector<std::u16string>{u"Standard", u"Black and white"}));
    EXPECT_EQ(monoBefore, BST_UNCHECKED) << "the first preset prints in colour";
    EXPECT_EQ(monoAfter, BST_CHECKED);
    EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(output.data())->dmColor, DMCOLOR_MONOCHROME);
}

// In the maintenance dialog the user selects the second preset and clicks Delete: the driver asks,
// Cancel keeps the preset, OK deletes it; the preset choice then lists the first one only.
TEST_F(SheetPresets, DeleteAsksAndOnlyOkDeletesTheSelectedPreset) {
    LRESULT afterCancel = -1, afterOk = -1;
    std::vector<std::u16string> listedAfter;
    std::vector<BYTE> output;
    RunPreferences({[&](HWND sheet) {
                        HWND setup = CurrentPage(sheet);
                        Click(GetDlgItem(setup, kMaintenanceButton));
                        listedAfter = ComboTexts(GetDlgItem(setup, kPresetChoice));
                        Click(GetDlgItem(sheet, IDCANCEL));
                    },
                    [&](HWND maintenance) {
                        HWND list = GetDlgItem(maintenance, kMaintenanceList);
                        ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2) << "the printer has two presets";
                        ASSERT_TRUE(machine::ChooseListItem(list, 1));
                        machine::PumpMessages();
                        HWND remove = GetDlgItem(maintenance, kDeleteButton);
                        ASSERT_TRUE(IsWindowEnabled(remove));
                        machine::ScriptMessageBoxAnswers({IDCANCEL});
                        Click(remove);
                        afterCancel = SendMessageW(list, LB_GETCOUNT, 0, 0);
                        machine::ScriptMessageBoxAnswers({IDOK});
                        Click(remove);
                        afterOk = SendMessageW(list, LB_GETCOUNT, 0, 0);
                        Click(GetDlgItem(maintenance, IDCLOSE));
                    }},
                   &output);
    const std::vector<machine::MessageBoxRecord> boxes = machine::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u) << "each Delete asks";
    for (const machine::MessageBoxRecord& box : boxes) {
        EXPECT_EQ(box.text, u"Do you want to delete the selected setting?");
        EXPECT_EQ(box.flags & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
    }
    EXPECT_EQ(afterCancel, 2) << "Cancel keeps the preset";
    EXPECT_EQ(afterOk, 1) << "OK deletes it";
    EXPECT_EQ(listedAfter, (std::vector<std::u16string>{u"Standard"}));
}

}  // namespace
}  // namespace tavl
