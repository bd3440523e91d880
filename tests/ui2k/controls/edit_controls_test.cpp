// Edits: the decimal text numeric edits read and write, and the numeric and text edits of a page
// showing their settings and storing what the user types or pastes.
#include <gtest/gtest.h>

#include <string>

#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_text.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_keys.h"
#include "support/clipboard_text.h"
#include "ui2k/controls/numeric_text.h"
#include "ui2k/controls/page_control_ids.h"
#include "ui2k/controls/page_fixture.h"

namespace tavl {
namespace {

using test::kCopiesEdit;
using test::kHeaderTextEdit;
using test::kPaperPage;
TEST(DecimalText, ParsesAndFormatsAtTheScale) {
    struct Parse {
        const char16_t* text;
        int32_t scale;
        int32_t value;
    };
    const Parse parses[] = {
        {u"12.345", 100, 1234}, {u"-3", 10, -30},   {u"", 10, 0},        {u"abc", 1, 0},
        {u"x7", 1, 7},          {u"5.", 100, 500},   {u"0.5", 10, 5},     {u"99999999999", 1, 0},
        {u"250 mm", 1, 250},    {u"1.2", 0, 1},
    };
    for (const Parse& p : parses) {
        SCOPED_TRACE(std::string(p.text, p.text + std::char_traits<char16_t>::length(p.text)));
        EXPECT_EQ(ParseDecimalText(p.text, p.scale), p.value);
    }
    struct Format {
        int32_t scale;
        int32_t value;
        const char16_t* text;
    };
    const Format formats[] = {
        {100, 1234, u"12.34"}, {10000, 123456, u"12.3456"}, {1, 7, u"7"}, {0, 42, u"42"},
        {10, -5, u"-0.5"},     {100, 5, u"0.05"},             {10, 2970, u"297.0"},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.value);
        EXPECT_EQ(FormatDecimalValue(f.scale, f.value), f.text);
    }
}

class NumericEdits : public test::OpenPage {};

TEST_F(NumericEdits, AnEditShowsItsSettingAndStoresWhatIsTyped) {
    ASSERT_NE(Open(kPaperPage), nullptr);
    ControlRecord& copies = Control(kCopiesEdit);
    ASSERT_NE(copies.setting, nullptr);
    SetControlOptionValue(context_, &copies, 3);
    copies.setting->state = (copies.setting->state & ~0x3u) | 1;  // changed: the edit follows it
    RefreshControl(context_, page_, &copies);
    WCHAR text[32] = {};
    GetWindowTextW(copies.window, text, 32);
    EXPECT_EQ(std::u16string(text), u"3");

    SetWindowTextW(copies.window, u"12");  // as typed: the edit reports EN_CHANGE
    EXPECT_EQ(GetControlOptionValue(context_, &copies), 12);
}

}  // namespace
}  // namespace tavl

namespace tavl {
namespace {

constexpr uint16_t kHeaderTextDialog = 1036;

class TextEdits : public test::OpenPage {
protected:
    std::u16string Shown(HWND window) {
        WCHAR text[64] = {};
        GetWindowTextW(window, text, 64);
        return text;
    }
    std::u16string Stored(ControlRecord& control) {
        WCHAR text[64] = {};
        GetItemText(context_, control.setting, text, 64);
        return text;
    }
};

// A text edit shows its setting, stores each keystroke, and drops the surrounding spaces when it
// loses the focus.
TEST_F(TextEdits, AnEditShowsItsTextStoresKeystrokesAndTrimsOnFocusLoss) {
    ASSERT_NE(Open(kHeaderTextDialog), nullptr);
    ControlRecord& edit = Control(kHeaderTextEdit);
    ASSERT_NE(edit.setting, nullptr);
    SetItemText(context_, edit.setting, u"Draft");
    RefreshControl(context_, page_, &edit);
    EXPECT_EQ(Shown(edit.window), u"Draft");

    SetWindowTextW(edit.window, u"  Final copy ");
    EXPECT_EQ(Stored(edit), u"  Final copy ");
    // The header and footer text keeps its spaces (its binding says so); other text edits trim them.
    ASSERT_NE(edit.flags & kControlKeepSpaces, 0u);
    SendMessageW(page_->window, WM_COMMAND, MAKEWPARAM(kHeaderTextEdit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit.window));
    EXPECT_EQ(Stored(edit), u"  Final copy ");
    edit.flags &= ~kControlKeepSpaces;
    SendMessageW(page_->window, WM_COMMAND, MAKEWPARAM(kHeaderTextEdit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit.window));
    EXPECT_EQ(Stored(edit), u"Final copy");
    EXPECT_EQ(Shown(edit.window), u"Final copy");
}

// Text pasted from the clipboard with Ctrl+V is stored; into a text edit whose setting is full,
// neither Ctrl+V nor Shift+Insert changes it (the key filter and the paste filter drop them).
TEST_F(TextEdits, APasteIsStoredUntilTheSettingIsFull) {
    ASSERT_NE(Open(kHeaderTextDialog), nullptr);
    ControlRecord& edit = Control(kHeaderTextEdit);
    ASSERT_NE(edit.setting, nullptr);
    ASSERT_TRUE(machine::FocusControl(edit.window));
    SetWindowTextW(edit.window, u"");
    ASSERT_TRUE(test::PutTextOnClipboard(u"Page 1"));
    machine::PressKey(edit.window, 'V', machine::kControl);
    EXPECT_EQ(Stored(edit), u"Page 1");

    const size_t storable = GetTypeWordSize(edit.setting->typeWord) - 1;
    ASSERT_LT(storable, 64u);
    const std::u16string full(storable, u'x');
    SetWindowTextW(edit.window, full.c_str());
    SendMessageW(edit.window, EM_SETSEL, storable, storable);
    ASSERT_EQ(Stored(edit), full);
    for (const auto& [key, modifiers] : {std::pair<UINT, unsigned>{'V', machine::kControl}, {VK_INSERT, machine::kShift}}) {
        SCOPED_TRACE(key);
        machine::PressKey(edit.window, key, modifiers);
        EXPECT_EQ(Stored(edit), full);
        EXPECT_EQ(Shown(edit.window), full);
    }
}

}  // namespace
}  // namespace tavl
