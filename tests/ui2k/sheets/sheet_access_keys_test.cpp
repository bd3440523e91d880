// The access keys of the sample printer's pages and dialogs as the driver shows them, for an English
// and a Japanese printer: the texts the driver gives its owner-drawn buttons at run time keep the
// keys of their templates, and each label's key lands on the field the label names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "platform/dialogs/compstui.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/winddiui.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/access_keys.h"
#include "support/sheet_control_ids.h"
#include "support/window_text.h"
#include "ui2k/sample_printer_fixture.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kInitialSettings;
using test::kPrintMethod;
using test::kSetupTab;
using test::kUtilityTab;

// Control ids: the first two are buttons on the setup page, the last is on the utility page. Each
// opens a dialog when clicked.
constexpr int kMaintenance = 2024, kSavePreset = 2025, kVersion = 2109;
// The value of the print method option that opens a dialog when chosen; it is an option value for
// ChooseOption, not a row index.
constexpr LONG_PTR kJobBinding = 54;

// One run of the suite: the name that labels it in the results and the language the machine is set
// up in.
struct KeysLanguage {
    const char* name;
    setup::MachineLanguage machine;
};
// Found by googletest through the parameter's namespace, so a failure shows the name instead of
// the struct's raw bytes.
void PrintTo(const KeysLanguage& language, std::ostream* out) { *out << language.name; }

// The window's children as the user has them now.
std::vector<machine::WindowRecord> Children(HWND window) {
    // Holds copies of the direct children only, in the order the window's record lists them. A
    // window that cannot be described adds nothing, so an invalid handle gives an empty list.
    std::vector<machine::WindowRecord> children;
    if (const auto record = machine::DescribeWindow(window)) {
        for (HWND child : record->children) {
            if (auto described = machine::DescribeWindow(child)) children.push_back(*described);
        }
    }
    return children;
}

// Runs the sheets on a machine of the parameter's language and hands the same language to each key
// check through Japanese().
class SheetAccessKeys : public test::SheetUser, public testing::WithParamInterface<KeysLanguage> {
protected:
    setup::MachineLanguage MachineLanguage() const override { return GetParam().machine; }
    bool Japanese() const { return GetParam().machine == setup::MachineLanguage::Japanese; }

    // Opens the dialog the control (a click, or the combo's row of that option) opens on the page,
    // and checks it.
    void CheckDialog(HWND page, int control, LONG_PTR option, const char* name) {
        SCOPED_TRACE(name);
        // The key checks live inside the scripted action, so without this flag a control that
        // opens nothing would pass unchecked.
        bool opened = false;
        machine::ScriptDialogActions({[&](HWND dialog) {
            opened = true;
            // Lets waiting messages be handled first, so the children are read as the user would
            // see them.
            machine::PumpMessages();
            test::CheckAccessKeys(Children(dialog), Japanese(), true);
            // Sent as a command to the dialog itself, so closing does not depend on it having a
            // Cancel button.
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        // A negative option means the control is a button to click. Otherwise it is a combo:
        // kPrintMethod with option 54 opens its dialog by choosing that row.
        if (option < 0) {
            Click(GetDlgItem(page, control));
        } else {
            ASSERT_TRUE(test::ChooseOption(GetDlgItem(page, control), option));
            machine::PumpMessages();
        }
        // Drops the action if no dialog used it; it refers to the local flag and must not be left
        // for a later dialog.
        machine::ClearDialogActions();
        EXPECT_TRUE(opened) << "control " << control << " opened no dialog";
    }
};

TEST_P(SheetAccessKeys, EveryPageAndItsDialogsAsShown) {
    std::vector<BYTE> output;
    RunPreferences({[&](HWND sheet) {
                        const LRESULT tabs = SendMessageW(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), TCM_GETITEMCOUNT, 0, 0);
                        for (int tab = 0; tab < tabs; ++tab) {
                            SCOPED_TRACE(testing::Message() << "tab " << tab);
                            test::CheckAccessKeys(Children(ShowTab(sheet, tab)), Japanese(), true);
                        }
                        // The loop ended on the last tab, so the setup page is brought back before
                        // its controls are used.
                        HWND setup = ShowTab(sheet, kSetupTab);
                        CheckDialog(setup, kMaintenance, -1, "Maintenance");
                        CheckDialog(setup, kSavePreset, -1, "Save preset");
                        CheckDialog(setup, kInitialSettings, -1, "Initial settings");
                        CheckDialog(setup, kPrintMethod, kJobBinding, "Job stacker");
                        CheckDialog(ShowTab(sheet, kUtilityTab), kVersion, -1, "Version");
                        Click(GetDlgItem(sheet, IDCANCEL));
                    }},
                   &output);
    // The device sheet, as the printers folder opens it.
    const auto deviceSheets = UiEntry<PFNPROPSHEETUI>("DrvDevicePropertySheets");
    ASSERT_NE(deviceSheets, nullptr);
    DEVICEPROPERTYHEADER device{sizeof(DEVICEPROPERTYHEADER), 0, printer_, Name()};
    // Plays the same part as opened in CheckDialog: the checks run only if the sheet appears.
    bool shown = false;
    machine::ScriptDialogActions({[&](HWND sheet) {
        shown = true;
        const LRESULT tabs = SendMessageW(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), TCM_GETITEMCOUNT, 0, 0);
        for (int tab = 0; tab < tabs; ++tab) {
            SCOPED_TRACE(testing::Message() << "device tab " << tab);
            test::CheckAccessKeys(Children(ShowTab(sheet, tab)), Japanese(), true);
        }
        Click(GetDlgItem(sheet, IDCANCEL));
    }});
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, deviceSheets, reinterpret_cast<LPARAM>(&device), &result);
    // An action left over here would hold references to this test's locals.
    machine::ClearDialogActions();
    EXPECT_TRUE(shown);
}

// The names become part of the test names, so they must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(BothLanguages, SheetAccessKeys,
                         testing::Values(KeysLanguage{"english", setup::MachineLanguage::English},
                                         KeysLanguage{"japanese", setup::MachineLanguage::Japanese}),
                         [](const testing::TestParamInfo<KeysLanguage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl
