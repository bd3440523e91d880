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
#include "support/sheet_control_ids.h"
#include "support/window_text.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kMaintenanceButton;
using test::kMaintenanceList;
using test::kMonoRadio;
using test::kPresetChoice;

constexpr int kDeleteButton = 2172;
constexpr int kSavePresetButton = 2025;  // "Save preset" on Setup
constexpr int kPresetNameField = 2193;   // the name in the Save Preset dialog

class SheetPresets : public test::SheetUser {
protected:
    // On Setup: Save preset, the name typed into the save dialog and OK; then whatever the dialog
    // still shows is left with Cancel. The texts of the message boxes shown.
    static std::vector<std::u16string> SaveAs(HWND setup, const std::u16string& name, std::u16string* shown = nullptr) {
        machine::ClearMessageBoxes();
        machine::ScriptDialogActions({[&](HWND dialog) {
            HWND field = GetDlgItem(dialog, kPresetNameField);
            ASSERT_NE(field, nullptr);
            TypeInto(field, u"\b" + name, GetDlgItem(dialog, IDOK));
            if (shown) *shown = test::WindowText(field);
            Press(GetDlgItem(dialog, IDOK));
            if (!machine::RecordedMessageBoxes().empty()) Press(GetDlgItem(dialog, IDCANCEL));
        }});
        Click(GetDlgItem(setup, kSavePresetButton));
        std::vector<std::u16string> texts;
        for (const machine::MessageBoxRecord& box : machine::RecordedMessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    // What the Save Preset dialog proposes on a sheet just opened, which is then left with Cancel.
    std::u16string ProposedNameOnOpening();
};

// What the Save Preset dialog proposes as the name, opened from Setup.
std::u16string ProposedName(HWND setup) {
    std::u16string proposed;
    machine::ScriptDialogActions({[&](HWND dialog) {
        machine::PumpMessages();
        proposed = test::WindowText(GetDlgItem(dialog, kPresetNameField));
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    SendMessageW(GetDlgItem(setup, kSavePresetButton), BM_CLICK, 0, 0);
    machine::PumpMessages();
    return proposed;
}

std::u16string SheetPresets::ProposedNameOnOpening() {
    std::u16string proposed;
    std::vector<BYTE> output;
    RunPreferences({[&](HWND sheet) {
                        proposed = ProposedName(CurrentPage(sheet));
                        Click(GetDlgItem(sheet, IDCANCEL));
                    }},
                   &output);
    return proposed;
}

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
                        Press(GetDlgItem(maintenance, IDCLOSE));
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

// In the maintenance dialog the user gives the second preset a name the machine's code page cannot
// hold and moves on to the list: the same word as the save dialog's refuses it, and the preset
// keeps its name in the edit, the dialog's list and the preset choice.
TEST_F(SheetPresets, MaintenanceRefusesANameTheCodePageCannotHold) {
    constexpr int kNameEdit = 2177;
    std::u16string shownAfter;
    std::vector<std::u16string> messages, listedAfter;
    std::vector<BYTE> output;
    RunPreferences({[&](HWND sheet) {
                        HWND setup = CurrentPage(sheet);
                        Click(GetDlgItem(setup, kMaintenanceButton));
                        listedAfter = ComboTexts(GetDlgItem(setup, kPresetChoice));
                        Click(GetDlgItem(sheet, IDCANCEL));
                    },
                    [&](HWND maintenance) {
                        HWND list = GetDlgItem(maintenance, kMaintenanceList);
                        ASSERT_TRUE(machine::ChooseListItem(list, 1));
                        machine::PumpMessages();
                        machine::ClearMessageBoxes();
                        HWND name = GetDlgItem(maintenance, kNameEdit);
                        TypeInto(name, u"\u9031\u6b21\u306e\u8a2d\u5b9a", list);
                        for (const auto& box : machine::RecordedMessageBoxes()) messages.push_back(box.text);
                        shownAfter = test::WindowText(name);
                        Press(GetDlgItem(maintenance, IDCLOSE));
                    }},
                   &output);
    EXPECT_EQ(messages, std::vector<std::u16string>{u"This name has characters this computer cannot store. Enter another name."});
    EXPECT_EQ(shownAfter, u"Black and white");
    EXPECT_EQ(listedAfter, (std::vector<std::u16string>{u"Standard", u"Black and white"}));
}

// The save dialog refuses, with a word, the names it could not keep as typed: the first preset's
// (never written), none at all, and one with characters the machine's code page lacks; the preset
// list stays as it was, and the first preset is still the one chosen afterwards without a warning.
TEST_F(SheetPresets, TheSaveDialogRefusesNamesItCouldNotKeep) {
    struct Case {
        const char16_t* name;
        const char16_t* message;
    };
    const Case cases[] = {
        {u"Standard", u"This preset cannot be overwritten. Enter another name."},
        {u"", u"Enter a name for the preset."},
        {u"\u9031\u6b21\u306e\u8a2d\u5b9a", u"This name has characters this computer cannot store. Enter another name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.name)));
        std::vector<std::u16string> messages, listed, warningsAfter;
        std::u16string shown;
        std::vector<BYTE> output;
        RunPreferences({[&](HWND sheet) {
                            HWND setup = CurrentPage(sheet);
                            messages = SaveAs(setup, c.name, &shown);
                            HWND presets = GetDlgItem(setup, kPresetChoice);
                            listed = ComboTexts(presets);
                            machine::ClearMessageBoxes();
                            ASSERT_TRUE(machine::ChooseListItem(presets, 1));
                            machine::PumpMessages();
                            ASSERT_TRUE(machine::ChooseListItem(presets, 0));
                            machine::PumpMessages();
                            for (const auto& box : machine::RecordedMessageBoxes()) warningsAfter.push_back(box.text);
                            Click(GetDlgItem(sheet, IDCANCEL));
                        }},
                       &output);
        EXPECT_EQ(messages, std::vector<std::u16string>{c.message}) << "typed: " << testing::PrintToString(shown);
        EXPECT_EQ(listed, (std::vector<std::u16string>{u"Standard", u"Black and white"}));
        EXPECT_TRUE(warningsAfter.empty()) << "the first preset is still usable";
    }
}

// On a Japanese machine (code page 932, two bytes a kanji) the save dialog's name takes no more than
// the 36 bytes a preset name keeps: twenty kanji typed, the field shows the eighteen that are stored,
// and the preset is listed under them.
class SheetPresetsOnAJapaneseMachine : public SheetPresets {
protected:
    setup::MachineLanguage MachineLanguage() const override { return setup::MachineLanguage::Japanese; }
};

TEST_F(SheetPresetsOnAJapaneseMachine, TheSaveDialogsNameTakesOnlyWhatIsKept) {
    const std::u16string typed(20, u'\u9031');
    std::u16string shown;
    std::vector<std::u16string> listed;
    std::vector<BYTE> output;
    RunPreferences({[&](HWND sheet) {
                        HWND setup = CurrentPage(sheet);
                        Click(GetDlgItem(setup, kMonoRadio));
                        SaveAs(setup, typed, &shown);
                        listed = ComboTexts(GetDlgItem(setup, kPresetChoice));
                        Click(GetDlgItem(sheet, IDCANCEL));
                    }},
                   &output);
    EXPECT_EQ(shown, std::u16string(18, u'\u9031'));
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[2], std::u16string(18, u'\u9031'));
}

TEST_F(SheetPresetsOnAJapaneseMachine, TheSaveDialogProposesACopyOfThePresetInUse) {
    EXPECT_EQ(ProposedNameOnOpening(), u"\u30b3\u30d4\u30fc - \u6a19\u6e96");
}

// The save dialog proposes a copy of the preset in use, a name its own OK takes, not the name of the
// first preset, which OK refuses.
TEST_F(SheetPresets, TheSaveDialogProposesACopyOfThePresetInUse) {
    EXPECT_EQ(ProposedNameOnOpening(), u"Copy of Standard");
}

// The user saves a third preset (in use afterwards), deletes the second in the maintenance dialog
// and leaves it with Esc: the third preset, now second, is still the one in use.
TEST_F(SheetPresets, EscFromTheMaintenanceDialogKeepsThePresetInUse) {
    std::u16string inUse;
    std::vector<BYTE> output;
    RunPreferences({[&](HWND sheet) {
                        HWND setup = CurrentPage(sheet);
                        Click(GetDlgItem(setup, kMonoRadio));
                        ASSERT_TRUE(SaveAs(setup, u"Weekly").empty());
                        ASSERT_EQ(test::WindowText(GetDlgItem(setup, kPresetChoice)), u"Weekly");
                        machine::ScriptDialogActions({[&](HWND maintenance) {
                            HWND list = GetDlgItem(maintenance, kMaintenanceList);
                            ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
                            ASSERT_TRUE(machine::ChooseListItem(list, 1));
                            machine::PumpMessages();
                            machine::ScriptMessageBoxAnswers({IDOK});
                            Press(GetDlgItem(maintenance, kDeleteButton));
                            ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
                            // Esc: the dialog manager's Cancel command, from no control.
                            SendMessageW(maintenance, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
                            machine::PumpMessages();
                        }});
                        Click(GetDlgItem(setup, kMaintenanceButton));
                        inUse = test::WindowText(GetDlgItem(setup, kPresetChoice));
                        Click(GetDlgItem(sheet, IDCANCEL));
                    }},
                   &output);
    EXPECT_EQ(inUse, u"Weekly");
}

// The second preset's file, where the package puts it.
constexpr char16_t kMonoPresetFile[] = u"C:\\_tavl\\TVK7K1P2.tsr";
constexpr char16_t kMonoPresetAside[] = u"C:\\_tavl\\TVK7K1P2.tsr.aside";

// The second preset's file is, for a while, held open by another program without sharing, gone, or
// not a settings file; the user chooses "Black and white", is warned, and chooses it again once the
// file is back as it was. A file only held for a moment keeps its entry: nothing was read, the list
// shows the preset still in use, and chosen again the preset prints in black and white. A file
// missing or not a settings file loses its entry, as before: the first preset stands in for it from
// then on.
// How the file is out of use: the handle of the program holding it, if one does.
struct OutOfUse {
    const char* what;
    HANDLE (*spoil)();
    const char16_t* warning;
    bool monoChosenAgain;
};
const OutOfUse kOutOfUse[] = {
    {"HeldOpenWithoutSharing",
     [] {
         return CreateFileW(kMonoPresetFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
     },
     u"The process cannot access the file because it is being used by another process.\r\n", true},
    {"Missing",
     [] {
         EXPECT_TRUE(MoveFileExW(kMonoPresetFile, kMonoPresetAside, 0));
         return INVALID_HANDLE_VALUE;
     },
     u"The settings file C:\\_tavl\\TVK7K1P2.tsr cannot be used with this printer.", false},
    {"NotASettingsFile",
     [] {
         EXPECT_TRUE(MoveFileExW(kMonoPresetFile, kMonoPresetAside, 0));
         HANDLE file =
             CreateFileW(kMonoPresetFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
         EXPECT_NE(file, INVALID_HANDLE_VALUE);
         const char text[] = "minutes of the weekly meeting\r\n";
         DWORD written = 0;
         EXPECT_TRUE(WriteFile(file, text, sizeof text - 1, &written, nullptr));
         CloseHandle(file);
         return INVALID_HANDLE_VALUE;
     },
     u"The settings file C:\\_tavl\\TVK7K1P2.tsr cannot be used with this printer.", false},
};

class SheetPresetFileOutOfUse : public SheetPresets, public testing::WithParamInterface<OutOfUse> {};

// The second preset's file is, for a while, held open by another program without sharing, gone, or
// not a settings file; the user chooses "Black and white", is warned, and chooses it again once the
// file is back as it was. A file only held for a moment keeps its entry: nothing was read, the list
// shows the preset still in use, and chosen again the preset prints in black and white. A file
// missing or not a settings file loses its entry, as before: the first preset stands in for it from
// then on.
TEST_P(SheetPresetFileOutOfUse, OnlyAFileMissingOrNotASettingsFileLosesItsEntry) {
    const OutOfUse& c = GetParam();
    ASSERT_NE(GetFileAttributesW(kMonoPresetFile), INVALID_FILE_ATTRIBUTES);
    std::vector<std::u16string> warnings, warningsAgain;
    std::u16string shownAfterWarning;
    LRESULT monoAfterWarning = -1, monoChosenAgain = -1;
    std::vector<BYTE> output;
    RunPreferences({[&](HWND sheet) {
                        HWND setup = CurrentPage(sheet);
                        HWND presets = GetDlgItem(setup, kPresetChoice);
                        HANDLE holder = c.spoil();
                        machine::ClearMessageBoxes();
                        ASSERT_TRUE(machine::ChooseListItem(presets, 1));
                        machine::PumpMessages();
                        for (const auto& box : machine::RecordedMessageBoxes()) warnings.push_back(box.text);
                        shownAfterWarning = test::WindowText(presets);
                        monoAfterWarning = SendMessageW(GetDlgItem(setup, kMonoRadio), BM_GETCHECK, 0, 0);
                        // The file back as it was, and the preset chosen again.
                        if (holder != INVALID_HANDLE_VALUE) {
                            CloseHandle(holder);
                        } else {
                            EXPECT_TRUE(MoveFileExW(kMonoPresetAside, kMonoPresetFile, MOVEFILE_REPLACE_EXISTING));
                        }
                        machine::ClearMessageBoxes();
                        ASSERT_TRUE(machine::ChooseListItem(presets, 0));
                        machine::PumpMessages();
                        ASSERT_TRUE(machine::ChooseListItem(presets, 1));
                        machine::PumpMessages();
                        for (const auto& box : machine::RecordedMessageBoxes()) warningsAgain.push_back(box.text);
                        monoChosenAgain = SendMessageW(GetDlgItem(setup, kMonoRadio), BM_GETCHECK, 0, 0);
                        Click(GetDlgItem(sheet, IDCANCEL));
                    }},
                   &output);
    EXPECT_EQ(warnings, std::vector<std::u16string>{c.warning});
    EXPECT_EQ(monoAfterWarning, BST_UNCHECKED) << "nothing of the second preset was read";
    if (c.monoChosenAgain) {
        EXPECT_EQ(shownAfterWarning, u"Standard") << "the preset in use is still shown";
    }
    EXPECT_TRUE(warningsAgain.empty());
    EXPECT_EQ(monoChosenAgain, c.monoChosenAgain ? BST_CHECKED : BST_UNCHECKED);
}

INSTANTIATE_TEST_SUITE_P(Files, SheetPresetFileOutOfUse, testing::ValuesIn(kOutOfUse),
                         [](const testing::TestParamInfo<OutOfUse>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tavl
