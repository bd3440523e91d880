// A preset kept as a settings file and taken back, as a user does it through the installed driver:
// in Printing Preferences the user saves black-and-white printing as a preset, opens Preset
// Maintenance, saves that preset to a settings file with Save, picks the first preset (colour), and
// loads the file again with Load: the loaded preset is applied, and the sheet shows black and white.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/files/user_profile.h"
#include "platform/base/kernel32.h"
#include "platform/base/win32.h"
#include "platform/dialogs/file_dialog_control.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/window_text.h"
#include "ui2k/presets/preset_control_ids.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kLoadButton;
using test::kMaintenanceButton;
using test::kPresetChoice;

constexpr int kBlackAndWhiteRadio = 2019;  // "Black and white" on "Setup"
constexpr int kSavePresetButton = 2025;    // "Save preset" on "Setup"
constexpr int kPresetNameField = 2193;     // the name in the Save Preset dialog
constexpr int kPresetList = 2171;          // the presets in the maintenance dialog
constexpr int kSaveButton = 2181;          // "Save" in the maintenance dialog
constexpr int kMaintenanceName = 2177;     // the selected preset's name in the maintenance dialog

class MaintenanceSettingsFile : public test::SheetUser {
protected:
    using test::SheetUser::Click;
    static void Click(HWND window, int control) {
        HWND button = GetDlgItem(window, control);
        ASSERT_NE(button, nullptr) << "control " << control;
        Click(button);
    }
};

TEST_F(MaintenanceSettingsFile, APresetSavedToAFileAndLoadedBackBringsItsSettingsBack) {
    WCHAR documents[260] = {};
    ASSERT_TRUE(QueryShellFolderPath(documents, 5));
    const std::u16string file = std::u16string(documents) + u"\\Mono.tst";

    bool named = false, maintained = false, blackAndWhiteShown = false;
    LRESULT presetsBefore = -1, presetsAfter = -1, loadedSelected = -1;
    size_t warnings = 99;
    std::u16string loadedName;
    OnDocumentSheet([&](HWND sheet) {
        // Black and white, kept as the preset "Mono".
        HWND setup = CurrentPage(sheet);
        Click(setup, kBlackAndWhiteRadio);
        machine::ScriptDialogActions({[&](HWND dialog) {
            named = true;
            ASSERT_TRUE(SetDlgItemTextW(dialog, kPresetNameField, u"Mono"));
            Click(dialog, IDOK);
        }});
        Click(setup, kSavePresetButton);
        ASSERT_TRUE(named);

        machine::ScriptDialogActions({[&](HWND maintenance) {
            maintained = true;
            HWND list = GetDlgItem(maintenance, kPresetList);
            ASSERT_NE(list, nullptr);
            presetsBefore = SendMessageW(list, LB_GETCOUNT, 0, 0);
            // "Mono", the preset in use, is the one selected: Save writes it to the file.
            machine::ScriptFileDialogAnswers({machine::ChooseFile(file)});
            Click(maintenance, kSaveButton);
            // The first preset (colour), then the file loaded back as a preset of its own.
            ASSERT_TRUE(machine::ChooseListItem(list, 0));
            machine::PumpMessages();
            machine::ScriptFileDialogAnswers({machine::ChooseFile(file)});
            Click(maintenance, kLoadButton);
            warnings = machine::RecordedMessageBoxes().size();
            presetsAfter = SendMessageW(list, LB_GETCOUNT, 0, 0);
            loadedSelected = SendMessageW(list, LB_GETCURSEL, 0, 0);
            // The loaded preset takes a name of its own (two presets may not share one), and Close.
            ASSERT_TRUE(machine::FocusControl(GetDlgItem(maintenance, kMaintenanceName)));
            ASSERT_TRUE(SetDlgItemTextW(maintenance, kMaintenanceName, u"Mono again"));
            ASSERT_TRUE(machine::FocusControl(GetDlgItem(maintenance, IDCLOSE)));
            Click(maintenance, IDCLOSE);
        }});
        Click(setup, kMaintenanceButton);
        ASSERT_TRUE(maintained);

        HWND choice = GetDlgItem(setup, kPresetChoice);
        loadedName = test::WindowText(choice);
        blackAndWhiteShown = SendMessageW(GetDlgItem(setup, kBlackAndWhiteRadio), BM_GETCHECK, 0, 0) == BST_CHECKED;
    });

    const std::vector<machine::FileDialogRecord> dialogs = machine::RecordedFileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, u"Save Settings File");
    EXPECT_EQ(dialogs[0].result, TRUE);
    EXPECT_EQ(dialogs[1].result, TRUE);
    EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES) << "the settings file is written";
    EXPECT_EQ(warnings, 0u) << "the file is taken without a warning";
    EXPECT_EQ(presetsAfter, presetsBefore + 1) << "the file is loaded as a preset";
    EXPECT_EQ(loadedSelected, presetsAfter - 1) << "the loaded preset is the one selected";
    EXPECT_EQ(loadedName, u"Mono again") << "the preset in use is the one loaded";
    EXPECT_TRUE(blackAndWhiteShown) << "the file's settings are back";
}

// A preset named "Quoted" saved to the file "Kept.tst" and loaded back with Load keeps the name the
// file carries, not the file's name.
TEST_F(MaintenanceSettingsFile, ALoadedFileKeepsTheNameItCarries) {
    WCHAR documents[260] = {};
    ASSERT_TRUE(QueryShellFolderPath(documents, 5));
    const std::u16string file = std::u16string(documents) + u"\\Kept.tst";
    std::u16string loadedName;
    OnDocumentSheet([&](HWND sheet) {
        HWND setup = CurrentPage(sheet);
        Click(setup, kBlackAndWhiteRadio);
        machine::ScriptDialogActions({[&](HWND dialog) {
            ASSERT_TRUE(SetDlgItemTextW(dialog, kPresetNameField, u"Quoted"));
            Click(dialog, IDOK);
        }});
        Click(setup, kSavePresetButton);
        machine::ScriptDialogActions({[&](HWND maintenance) {
            machine::ScriptFileDialogAnswers({machine::ChooseFile(file)});
            Click(maintenance, kSaveButton);
            HWND list = GetDlgItem(maintenance, kPresetList);
            ASSERT_TRUE(machine::ChooseListItem(list, 0));
            machine::PumpMessages();
            machine::ScriptFileDialogAnswers({machine::ChooseFile(file)});
            Click(maintenance, kLoadButton);
            loadedName = test::WindowText(GetDlgItem(maintenance, kMaintenanceName));
            // Two presets may not share a name: the loaded one is renamed before Close.
            ASSERT_TRUE(machine::FocusControl(GetDlgItem(maintenance, kMaintenanceName)));
            ASSERT_TRUE(SetDlgItemTextW(maintenance, kMaintenanceName, u"Quoted again"));
            ASSERT_TRUE(machine::FocusControl(GetDlgItem(maintenance, IDCLOSE)));
            Click(maintenance, IDCLOSE);
        }});
        Click(setup, kMaintenanceButton);
    });
    EXPECT_EQ(loadedName, u"Quoted");
}

}  // namespace
}  // namespace tavl
