// The "Edit" class as its documentation describes it: the text limit (EM_LIMITTEXT, default 32767,
// 0 for the largest), the selection (EM_SETSEL and EM_GETSEL), EM_REPLACESEL, the password
// character, and typing: characters replace the selection, backspace and delete, ES_NUMBER and
// ES_READONLY, with EN_UPDATE, EN_CHANGE and EN_MAXTEXT told to the parent and the modification flag
// raised; cut, copy, paste and
// clear through the clipboard, from their messages and from the keys a user presses.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "../control_test_helpers.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/owner_draw_control.h"
#include "platform/windows/clipboard.h"
#include "support/clipboard_text.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_keys.h"

namespace tavl {
namespace {

using test::ControlReports;
using test::MakeChild;
using test::MakeReportingParent;
using test::MessageStep;
using test::RunMessageSteps;

// Drives "Edit" child windows with messages and simulated key presses, then compares their text,
// selection, modification flag and clipboard with fixed expectations. SetUp makes a fresh
// reporting parent, whose window procedure appends what the controls tell it to the process-wide
// ControlReports() list. Codes() reads that list and empties it, so a check sees only what arrived
// since the list was last emptied. Most tests walk a table: some tables carry one edit's state
// from step to step, while the paste and copy tables make a new edit for each row.
class EditControlTest : public ::testing::Test {
protected:
    // Making the parent also empties the shared report list, so nothing an earlier test's controls
    // reported is counted here.
    void SetUp() override { parent_ = MakeReportingParent(); }
    // The tests never destroy parent_ and several leave their edits open; their clean-up rests on
    // this call.
    void TearDown() override { machine::DestroyThreadWindows(); }
    // The buffer holds 127 characters and the terminator. A longer text would come back cut, so
    // expected texts must stay shorter than that.
    static std::u16string Text(HWND edit) {
        WCHAR text[128] = {};
        GetWindowTextW(edit, text, 128);
        return text;
    }
    // Unlike test::ReportedCodes(), this empties the list, so a second call with no new report
    // returns nothing. Codes from every control under the parent are mixed together in order of
    // arrival.
    std::vector<UINT> Codes() {
        std::vector<UINT> codes;
        for (const auto& report : ControlReports()) codes.push_back(report.code);
        ControlReports().clear();
        return codes;
    }
    HWND parent_ = nullptr;
};

TEST_F(EditControlTest, LimitSelectionAndPasswordMessages) {
    HWND edit = MakeChild(u"Edit", ES_AUTOHSCROLL, parent_, 5);
    SetWindowTextW(edit, u"abcdef");
    const MessageStep steps[] = {
        {"the limit before any is set", EM_GETLIMITTEXT, 0, 0, 32767},
        {"EM_LIMITTEXT returns nothing", EM_LIMITTEXT, 4, 0, 0},
        {"the limit set", EM_GETLIMITTEXT, 0, 0, 4},
        {"0 is the largest limit", EM_LIMITTEXT, 0, 0, 0},
        {"0x7FFFFFFE", EM_GETLIMITTEXT, 0, 0, 0x7FFFFFFE},
        {"select 1 to 3", EM_SETSEL, 1, 3, 0},
        {"start in the low word, end in the high word", EM_GETSEL, 0, 0, MAKELONG(1, 3)},
        {"the lower value starts", EM_SETSEL, 4, 2, 0},
        {"reordered", EM_GETSEL, 0, 0, MAKELONG(2, 4)},
        {"0 to -1 selects all", EM_SETSEL, 0, static_cast<LPARAM>(-1), 0},
        {"all", EM_GETSEL, 0, 0, MAKELONG(0, 6)},
        {"-1 as start removes the selection", EM_SETSEL, static_cast<WPARAM>(-1), 0, 0},
        {"caret at the end", EM_GETSEL, 0, 0, MAKELONG(6, 6)},
        {"no password character", EM_GETPASSWORDCHAR, 0, 0, 0},
        {"set one", EM_SETPASSWORDCHAR, '*', 0, 0},
        {"it is kept", EM_GETPASSWORDCHAR, 0, 0, '*'},
    };
    // The steps share one edit, so their order matters: a reading depends on the setting before
    // it. Selection ends are exclusive, which makes all of the six characters 0 to 6, and
    // MAKELONG(1, 3) is 0x00030001.
    RunMessageSteps(edit, steps);
    // 9 is neither expected position, so a pointer that EM_GETSEL left unwritten would fail the
    // checks below.
    DWORD start = 9, end = 9;
    SendMessageW(edit, EM_SETSEL, 2, 5);
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 5u);
    // The selection 2 to 5 covers "cde", so "ab" + "XYZW" + "f" remains, and the caret lands at 2
    // + 4 = 6.
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"XYZW"));
    EXPECT_EQ(Text(edit), u"abXYZWf") << "EM_REPLACESEL is not held to the limit";
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(6, 6)) << "caret after the replacement";
}

TEST_F(EditControlTest, TypingReplacesTheSelectionAndTellsTheParent) {
    HWND edit = MakeChild(u"Edit", ES_AUTOHSCROLL, parent_, 5);
    SetWindowTextW(edit, u"");
    // A limit of three lets "abc" in and makes the fourth character the one that is refused with
    // EN_MAXTEXT.
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    // Drops whatever the set-up calls reported, so the first key is judged by its own
    // notifications.
    ControlReports().clear();
    struct Key {
        UINT message;
        WPARAM key;
        const char16_t* text;
        std::vector<UINT> told;
    };
    // Each key starts from the caret the last one left. After "abc" the caret is at 3; Left moves
    // it to 2, backspace removes "b" and leaves it at 1, Home takes it to 0, and Delete removes
    // "a". The next backspace has nothing before the caret, so neither the text changes nor is the
    // parent told.
    const Key keys[] = {
        {WM_CHAR, 'a', u"a", {EN_UPDATE, EN_CHANGE}},
        {WM_CHAR, 'b', u"ab", {EN_UPDATE, EN_CHANGE}},
        {WM_CHAR, 'c', u"abc", {EN_UPDATE, EN_CHANGE}},
        {WM_CHAR, 'd', u"abc", {EN_MAXTEXT}},
        {WM_KEYDOWN, VK_LEFT, u"abc", {}},
        {WM_CHAR, VK_BACK, u"ac", {EN_UPDATE, EN_CHANGE}},
        {WM_KEYDOWN, VK_HOME, u"ac", {}},
        {WM_KEYDOWN, VK_DELETE, u"c", {EN_UPDATE, EN_CHANGE}},
        {WM_CHAR, VK_BACK, u"c", {}},
        {WM_CHAR, 0x01, u"c", {}},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.key);
        SendMessageW(edit, key.message, key.key, 0);
        EXPECT_EQ(Text(edit), key.text);
        EXPECT_EQ(Codes(), key.told);
    }
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, 'z', 0);
    EXPECT_EQ(Text(edit), u"z") << "the typed character replaces the selection";

    HWND digits = MakeChild(u"Edit", ES_NUMBER, parent_, 6);
    // The beep count is compared as a difference, so beeps from before this point do not matter;
    // the accepted digit must add none.
    const unsigned beeps = machine::MessageBeepCount();
    SendMessageW(digits, WM_CHAR, '7', 0);
    SendMessageW(digits, WM_CHAR, 'x', 0);
    EXPECT_EQ(Text(digits), u"7");
    EXPECT_EQ(machine::MessageBeepCount(), beeps + 1) << "ES_NUMBER refuses a letter with a beep";

    HWND readOnly = MakeChild(u"Edit", ES_READONLY, parent_, 7);
    SendMessageW(readOnly, WM_CHAR, 'q', 0);
    EXPECT_EQ(Text(readOnly), u"");
}

// The modification flag: clear when the edit is made and whenever its text is set, raised by what the
// user changes (a refused key or a caret move leaves it), and set or cleared by EM_SETMODIFY.
TEST_F(EditControlTest, TheModificationFlagFollowsTheUsersChanges) {
    // ES_NUMBER provides a key the edit refuses, which must leave the flag clear.
    HWND edit = MakeChild(u"Edit", ES_NUMBER, parent_, 5);
    const auto modified = [&] { return SendMessageW(edit, EM_GETMODIFY, 0, 0) != 0; };
    EXPECT_FALSE(modified()) << "a new edit";
    SendMessageW(edit, WM_CHAR, 'x', 0);
    SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_FALSE(modified()) << "nothing changed";
    SendMessageW(edit, WM_CHAR, '7', 0);
    EXPECT_TRUE(modified()) << "typed";
    SetWindowTextW(edit, u"0");
    EXPECT_FALSE(modified()) << "the text set";
    // WM_CLEAR removes only the selection, so the "0" is selected first to give it something to
    // change.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    EXPECT_TRUE(modified()) << "cleared";
    SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(modified());
    SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(modified());
}

// Paste replaces the selection with the clipboard's text, cut to the limit (EN_MAXTEXT when cut) and
// to its first line in a single-line edit; ES_NUMBER lets a paste through, as Windows documents;
// ES_READONLY refuses every change; Ctrl+V and Shift+Insert paste as WM_PASTE does.
TEST_F(EditControlTest, PasteTakesTheClipboardsTextWithinTheLimit) {
    struct Row {
        const char* what;
        DWORD style;
        const char16_t* before;
        int selStart, selEnd;
        size_t limit;
        const char16_t* clipboard;
        UINT key;  // 0: WM_PASTE sent
        unsigned modifiers;
        const char16_t* after;
        std::vector<UINT> told;
    };
    // The limit counts the text already there: with "ab" and a limit of 4 there is room for two
    // characters of "cdef", and EN_MAXTEXT follows the change. A full edit has room for none, so
    // EN_MAXTEXT comes alone. Dropping the lines after the first is not a cut to the limit and
    // sends no EN_MAXTEXT.
    const Row rows[] = {
        {"into the selection", 0, u"a-b", 1, 2, 10, u"12", 0, 0, u"a12b", {EN_UPDATE, EN_CHANGE}},
        {"Ctrl+V", 0, u"ab", 2, 2, 10, u"xy", 'V', machine::kControl, u"abxy", {EN_UPDATE, EN_CHANGE}},
        {"Shift+Insert", 0, u"", 0, 0, 10, u"7", VK_INSERT, machine::kShift, u"7", {EN_UPDATE, EN_CHANGE}},
        {"cut to the limit", 0, u"ab", 2, 2, 4, u"cdef", 0, 0, u"abcd", {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
        {"a full edit takes nothing", 0, u"abcd", 4, 4, 4, u"e", 0, 0, u"abcd", {EN_MAXTEXT}},
        {"first line only", 0, u"", 0, 0, 10, u"one\r\ntwo", 0, 0, u"one", {EN_UPDATE, EN_CHANGE}},
        {"a multi-line edit takes every line", ES_MULTILINE, u"", 0, 0, 20, u"1\r\n2", 0, 0, u"1\r\n2",
         {EN_UPDATE, EN_CHANGE}},
        {"ES_NUMBER does not filter a paste", ES_NUMBER, u"", 0, 0, 10, u"4x", 0, 0, u"4x", {EN_UPDATE, EN_CHANGE}},
        {"read-only", ES_READONLY, u"ro", 0, 2, 10, u"z", 'V', machine::kControl, u"ro", {}},
        {"Ctrl+V without text on the clipboard", 0, u"ab", 0, 0, 10, u"", 'V', machine::kControl, u"ab", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HWND edit = MakeChild(u"Edit", row.style, parent_, 5);
        SetWindowTextW(edit, row.before);
        SendMessageW(edit, EM_LIMITTEXT, row.limit, 0);
        // The selection comes after the text, since its positions refer to the row's starting
        // text.
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(row.selStart), row.selEnd);
        ASSERT_TRUE(test::PutTextOnClipboard(row.clipboard));
        // Emptied last, just before the paste, so notifications from preparing the edit are not
        // taken for the paste's own.
        ControlReports().clear();
        if (row.key) machine::PressKey(edit, row.key, row.modifiers);
        else SendMessageW(edit, WM_PASTE, 0, 0);
        EXPECT_EQ(Text(edit), row.after);
        EXPECT_EQ(Codes(), row.told);
        DestroyWindow(edit);
    }
    // GetKeyState sets the high bit of its signed result while a key is down, so a value of zero
    // or more means the key is up.
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "the modifier is released after the press";
}

// Copy and cut put the selection on the clipboard (cut also removes it); clear removes it only; a
// password edit's text never reaches the clipboard, and a read-only edit copies but keeps its text.
TEST_F(EditControlTest, CopyCutAndClearUseTheSelection) {
    struct Row {
        const char* what;
        DWORD style;
        WCHAR password;
        UINT message, key;
        unsigned modifiers;
        const char16_t* after;
        const char16_t* clipboard;
    };
    // Selecting 1 to 4 of "hello" takes "ell" and leaves "ho". Where the clipboard column is
    // "old", the action must leave the clipboard as it was.
    const Row rows[] = {
        {"WM_COPY", 0, 0, WM_COPY, 0, 0, u"hello", u"ell"},
        {"Ctrl+C", 0, 0, 0, 'C', machine::kControl, u"hello", u"ell"},
        {"Ctrl+Insert", 0, 0, 0, VK_INSERT, machine::kControl, u"hello", u"ell"},
        {"WM_CUT", 0, 0, WM_CUT, 0, 0, u"ho", u"ell"},
        {"Ctrl+X", 0, 0, 0, 'X', machine::kControl, u"ho", u"ell"},
        {"Shift+Delete", 0, 0, 0, VK_DELETE, machine::kShift, u"ho", u"ell"},
        {"WM_CLEAR", 0, 0, WM_CLEAR, 0, 0, u"ho", u"old"},
        {"a password edit copies nothing", 0, u'*', WM_COPY, 0, 0, u"hello", u"old"},
        {"a password edit cuts nothing", 0, u'*', WM_CUT, 0, 0, u"hello", u"old"},
        {"read-only copies", ES_READONLY, 0, WM_COPY, 0, 0, u"hello", u"ell"},
        {"read-only does not cut", ES_READONLY, 0, WM_CUT, 0, 0, u"hello", u"old"},
        {"read-only does not clear", ES_READONLY, 0, WM_CLEAR, 0, 0, u"hello", u"old"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HWND edit = MakeChild(u"Edit", row.style, parent_, 5);
        SetWindowTextW(edit, u"hello");
        // Rows with 0 here have no password character, so their copies and cuts go through.
        SendMessageW(edit, EM_SETPASSWORDCHAR, row.password, 0);
        SendMessageW(edit, EM_SETSEL, 1, 4);
        // Put back for each row; otherwise the "ell" of an earlier row could pass for this row's
        // copy.
        ASSERT_TRUE(test::PutTextOnClipboard(u"old"));
        if (row.key) machine::PressKey(edit, row.key, row.modifiers);
        else SendMessageW(edit, row.message, 0, 0);
        EXPECT_EQ(Text(edit), row.after);
        EXPECT_EQ(test::ClipboardText(), row.clipboard);
        DestroyWindow(edit);
    }
}

}  // namespace
}  // namespace tavl
