// The sample printer's sheets worked by a user: the scripted dialogs, message boxes and file
// dialogs cleared around each test, and the clicks, typing and reading a user's actions need.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/context/context_cache.h"
#include "platform/dialogs/file_dialog_control.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/typed_text.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl::test {

// Picks the row of the combo whose item data is the option, as a user does; false when the combo
// offers none.
inline bool ChooseOption(HWND combo, LRESULT option) {
    const LRESULT rows = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (int row = 0; row < rows; ++row) {
        if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0) == option) {
            return machine::ChooseListItem(combo, row);
        }
    }
    return false;
}

class SheetUser : public SamplePrinter {
protected:
    void SetUp() override {
        SamplePrinter::SetUp();
        ClearScripts();
    }
    void TearDown() override {
        ClearScripts();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        SamplePrinter::TearDown();
    }
    static HWND CurrentPage(HWND sheet) {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    // Chooses the sheet's tab and waits for its page to open; the page.
    static HWND ShowTab(HWND sheet, int tab) {
        EXPECT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), tab));
        machine::PumpMessages();
        return CurrentPage(sheet);
    }
    static void Click(HWND window) {
        SendMessageW(window, BM_CLICK, 0, 0);
        machine::PumpMessages();
    }
    // Clicks a button with the mouse as a user does: the focus moves to it first.
    static void Press(HWND button) {
        ASSERT_TRUE(machine::FocusControl(button));
        Click(button);
    }
    // Types into the edit as a user types (support/typed_text.h).
    static void TypeInto(HWND edit, std::u16string_view text, HWND next) { test::TypeInto(edit, text, next); }
    static std::vector<std::u16string> ComboTexts(HWND combo) {
        std::vector<std::u16string> texts;
        const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT row = 0; row < count; ++row) {
            WCHAR text[128] = {};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    // Runs Printing Preferences with the user's actions; the answer, the output device mode in *out.
    LONG RunPreferences(std::vector<machine::DialogAction> actions, std::vector<BYTE>* out) {
        out->assign(GetFullDevModeSize(), 0);
        machine::ScriptDialogActions(std::move(actions));
        return DocumentPropertiesW(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(out->data()), nullptr,
                                   DM_IN_PROMPT | DM_OUT_BUFFER);
    }

private:
    static void ClearScripts() {
        machine::ClearDialogActions();
        machine::ClearFileDialogs();
        machine::ClearMessageBoxes();
    }
};

}  // namespace tavl::test
