// The header and footer text dialog used as a user uses it: the edit shows the stored text, the user
// selects it and pastes a longer text from the clipboard, and presses OK. The setting holds 32 bytes
// of text in the machine's ANSI code page: what does not fit is cut off, at a whole character, and
// the edit shows what was kept; the text is never lost whole.
#include <gtest/gtest.h>

#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/machine/machine_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_keys.h"
#include "support/clipboard_text.h"
#include "support/window_text.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/subdialogs/sub_dialog_flags.h"

namespace tavl {
namespace {

using test::kModalDialog;

constexpr uint16_t kHeaderTextDialog = 1036;
constexpr int kHeaderTextEdit = 2532;
constexpr uint16_t kSettingHeaderText = 114;  // tdmHFString: 32 bytes and the terminator

class HeaderTextPaste : public test::SampleContext {
protected:
    void SetUp() override {
        test::SampleContext::SetUp();
        ui::InstallItemDialogs();
    }
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        InstallItemDialogRunner(nullptr);
        test::SampleContext::TearDown();
    }
    // Closes the context open and opens a fresh one under the machine's ANSI code page.
    void ReopenUnder(UINT codePage) {
        if (context_) ClosePrinterContext(context_);
        context_ = nullptr;
        FlushContextCache(1);
        machine::SetAnsiCodePage(codePage);
        context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        ASSERT_NE(context_, nullptr);
    }
    std::u16string Stored() {
        WCHAR text[64] = {};
        GetItemText(context_, FindSettingItem(context_, kSettingHeaderText), text, 64);
        return text;
    }
    // Opens the dialog on the stored text; the user selects it, pastes the clipboard's text with
    // Shift+Insert and presses OK. *shown receives what the edit showed before and after the paste.
    void PasteIntoTheDialog(const std::u16string& pasted, std::u16string* before, std::u16string* after) {
        machine::ScriptDialogActions({[&](HWND dialog) {
            HWND edit = GetDlgItem(dialog, kHeaderTextEdit);
            ASSERT_NE(edit, nullptr);
            *before = test::WindowText(edit);
            ASSERT_TRUE(test::PutTextOnClipboard(pasted));
            ASSERT_TRUE(machine::FocusControl(edit));
            SendMessageW(edit, EM_SETSEL, 0, -1);
            machine::PressKey(edit, VK_INSERT, machine::kShift);
            *after = test::WindowText(edit);
            SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        }});
        RunItemDialog(context_, kModalDialog, kHeaderTextDialog, nullptr);
    }
};

TEST_F(HeaderTextPaste, ATextLongerThanTheSettingIsCutToWhatFitsNeverEmptied) {
    struct Case {
        const char* name;
        UINT codePage;
        std::u16string pasted;
        std::u16string stored;
    };
    const std::u16string latin = u"The quarterly report of the northern office, final draft v2 (c)";
    // 31 characters of two bytes each: 16 of them fill the 32 bytes exactly.
    const std::u16string japanese = u"東京本社四半期報告書最終版東京本社四半期報告書最終版東京本社四";
    // A single-byte character first: the 16th double-byte character would need bytes 32 and 33.
    const std::u16string mixed = u"A" + japanese;
    const Case cases[] = {
        {"63 Latin characters", 1252, latin, latin.substr(0, 32)},
        {"31 Japanese characters", 932, japanese, japanese.substr(0, 16)},
        {"a Latin character, then Japanese ones", 932, mixed, mixed.substr(0, 16)},
        {"a text that fits", 1252, u"Confidential", u"Confidential"},
    };
    ASSERT_EQ(latin.size(), 63u);
    ASSERT_EQ(japanese.size(), 31u);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(ReopenUnder(row.codePage));
        ASSERT_NE(SetItemText(context_, FindSettingItem(context_, kSettingHeaderText), u"Draft"), nullptr);
        std::u16string before, after;
        PasteIntoTheDialog(row.pasted, &before, &after);
        EXPECT_EQ(before, u"Draft");
        EXPECT_EQ(Stored(), row.stored);
        EXPECT_EQ(after, row.stored) << "the edit shows what the setting keeps";
    }
}

}  // namespace
}  // namespace tavl
