// The headless Open and Save As dialogs: answered from a script, recorded, and cancelled without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/base/kernel32.h"
#include "platform/dialogs/commdlg.h"
#include "platform/dialogs/file_dialog_control.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_control.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// Runs the Open and Save As dialogs without a user: a test queues answers, calls GetOpenFileNameW
// or GetSaveFileNameW, then checks the OPENFILENAMEW fields, CommDlgExtendedError and the recorded
// dialogs. The first fixture supplies a filled structure with a 260-character buffer; the hooked
// one adds a hook whose behaviour comes from the global plan. Where an answer leaves the dialog
// open, a scripted dialog action goes on working in its window. Answers, records and the plan
// outlive a single call, so the fixtures reset them around each test.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine::ClearFileDialogs();
        ofn_.lStructSize = sizeof ofn_;
        ofn_.lpstrFile = file_;
        ofn_.nMaxFile = 260;
        // Pairs of label and pattern, each ended by a null. The literal's own terminator adds the
        // second null that ends the list.
        ofn_.lpstrFilter = u"Settings (*.tst)\0*.tst\0All files\0*.*\0";
        ofn_.lpstrTitle = u"Save settings";
        ofn_.lpstrInitialDir = u"C:\\Settings";
        // lpfnHook is still null here, so the tests on this fixture run with the hook flag but no
        // hook; HookedFileDialogTest supplies one.
        ofn_.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK;
    }
    void TearDown() override { machine::ClearFileDialogs(); }

    OPENFILENAMEW ofn_{};
    WCHAR file_[260] = {};
};

TEST_F(FileDialogTest, AScriptedChoiceFillsTheStructure) {
    // Room for seven characters and the null, so office.tsd comes back as "office.".
    WCHAR title[8] = {};
    ofn_.lpstrFileTitle = title;
    ofn_.nMaxFileTitle = 8;
    ofn_.lpstrDefExt = u"tst";
    struct Case {
        const char16_t* typed;
        const char16_t* path;
        WORD offset, extension;
        const char16_t* title;
    };
    const Case cases[] = {
        {u"C:\\Settings\\office.tsd", u"C:\\Settings\\office.tsd", 12, 19, u"office."},
        {u"C:\\Settings\\office", u"C:\\Settings\\office.tst", 12, 19, u"office."},
        {u"C:\\Settings.d\\plain", u"C:\\Settings.d\\plain.tst", 14, 20, u"plain.t"},
        {u"C:\\Settings\\dot.", u"C:\\Settings\\dot.", 12, 0, u"dot."},
    };
    for (const Case& c : cases) {
        machine::ScriptFileDialogAnswers({machine::ChooseFile(c.typed)});
        EXPECT_TRUE(GetSaveFileNameW(&ofn_)) << std::string(c.typed, c.typed + 3);
        EXPECT_EQ(std::u16string(file_), c.path);
        EXPECT_EQ(ofn_.nFileOffset, c.offset);
        EXPECT_EQ(ofn_.nFileExtension, c.extension);
        EXPECT_EQ(std::u16string(title), c.title) << "the name, cut to its buffer";
        EXPECT_EQ(CommDlgExtendedError(), 0u);
    }
    ofn_.lpstrDefExt = nullptr;
    machine::ScriptFileDialogAnswers({machine::ChooseFile(u"C:\\a\\name")});
    ASSERT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(ofn_.nFileExtension, 9) << "no extension: the offset of the terminating null";

    // The four Save calls of the loop come first, so index 4 is the Open call.
    const auto shown = machine::RecordedFileDialogs();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(shown[0].save);
    EXPECT_FALSE(shown[4].save);
    EXPECT_EQ(shown[0].title, u"Save settings");
    EXPECT_EQ(shown[0].initialFolder, u"C:\\Settings");
    // lpstrDefExt has been null since the loop ended, so the record must hold the text as it was
    // at the time of the call.
    EXPECT_EQ(shown[0].defaultExtension, u"tst");
    EXPECT_EQ(shown[0].filter, (std::vector<std::u16string>{u"Settings (*.tst)", u"*.tst", u"All files", u"*.*"}));
    EXPECT_EQ(shown[0].flags, ofn_.Flags);
    EXPECT_EQ(shown[0].result, TRUE);
}

TEST_F(FileDialogTest, ACancelledOrUnscriptedDialogLeavesTheBuffer) {
    // copy stops at the four letters and writes no terminator; the zeroed buffer supplies it.
    std::u16string(u"keep").copy(file_, 5);
    machine::ScriptFileDialogAnswers({machine::CancelFileDialog()});
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    // A cancel and an error both return FALSE. Zero from CommDlgExtendedError is what marks the
    // cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_FALSE(GetSaveFileNameW(&ofn_)) << "no answer left: the user pressed Esc";
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::u16string(file_), u"keep");
    const auto shown = machine::RecordedFileDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].result, FALSE);
}

TEST_F(FileDialogTest, ErrorsAreReportedByCommDlgExtendedError) {
    machine::ScriptFileDialogAnswers({machine::ChooseFile(u"C:\\Settings\\a-long-name.tst")});
    // The path takes 12 characters for the folder and 15 for the name, 27 in all, so 28 with the
    // null against the 10 allowed. The needed size comes back in the first character of the
    // buffer.
    ofn_.nMaxFile = 10;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(file_[0], 28) << "the characters needed, with the terminating null";

    ofn_.nMaxFile = 260;
    ofn_.lStructSize = 88;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    // This size is accepted, so the next failure comes from the null lpstrFile and not from the
    // size check.
    ofn_.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    ofn_.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    // With no structure to read a size from, the call reports the same code as for a wrong size.
    EXPECT_FALSE(GetSaveFileNameW(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    // The short buffer is noticed after the dialog has been answered, so that call leaves a
    // record. The three others are turned down before it.
    EXPECT_EQ(machine::RecordedFileDialogs().size(), 1u) << "a refused call shows nothing";
}

// A hook as a caller writes one: it keeps what it saw and answers the messages it handles as the
// test asks.
struct HookPlan {
    WORD refusedButton = 0;  // answers nonzero for this button, so the dialog stays
    WORD ownButton = 0;      // a template button: the hook's reaction below
    // SendOk goes through the dialog's own OK handling, while the other two close the dialog
    // directly with that result.
    enum class OnOwnButton { SendOk, EndOk, EndCancel } reaction = OnOwnButton::SendOk;
    // Grows over successive calls until a test clears it.
    std::vector<UINT> messages;
    // The lParam of WM_INITDIALOG, expected to be the address of the caller's OPENFILENAMEW.
    LPARAM initParam = 0;
    std::u16string nameAtInit;
};
// Global because the hook is a plain function with no access to the fixture. HookedFileDialogTest
// assigns a fresh plan before each test.
HookPlan plan;

// Records each message, then acts on button commands as the plan says. Returning nonzero for
// WM_COMMAND tells the dialog that the button has been dealt with; 0 passes it on to the dialog's
// own handling. The refused button is looked at first, so a button named in both fields is refused
// and its reaction never runs.
UINT_PTR PlannedHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    plan.messages.push_back(message);
    if (message == WM_INITDIALOG) {
        plan.initParam = lParam;
        return 1;  // the dialog still fills its name field
    }
    if (message != WM_COMMAND) return 0;
    const WORD id = LOWORD(wParam);
    if (id == plan.refusedButton) return 1;
    if (id != plan.ownButton) return 0;
    switch (plan.reaction) {
        case HookPlan::OnOwnButton::SendOk:
            // Sent rather than posted, so OK has been dealt with before the hook returns.
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            break;
        case HookPlan::OnOwnButton::EndOk:
            // No OK command is sent on this path, yet the caller still expects the typed name in
            // its buffer, with the default extension added.
            EndDialog(dialog, IDOK);
            break;
        case HookPlan::OnOwnButton::EndCancel:
            EndDialog(dialog, IDCANCEL);
            break;
    }
    return 1;
}

class HookedFileDialogTest : public FileDialogTest {
protected:
    void SetUp() override {
        // The base fixture comes first: it fills ofn_ and sets OFN_ENABLEHOOK, without which the
        // hook assigned below would not be asked for.
        FileDialogTest::SetUp();
        plan = HookPlan{};
        ofn_.lpfnHook = PlannedHook;
        ofn_.lpstrDefExt = u"tst";
        std::fill(std::begin(file_), std::end(file_), WCHAR{0});
        std::u16string(u"*.tst").copy(file_, 5);
    }
    void TearDown() override {
        // Queued actions can hold references to a test's locals, so none may remain once the test
        // is over.
        machine::ClearDialogActions();
        FileDialogTest::TearDown();
    }
};

TEST_F(HookedFileDialogTest, TheHookSeesTheDialogFirstAndDecidesWhetherItCloses) {
    using Reaction = HookPlan::OnOwnButton;
    struct Case {
        const char* what;
        machine::FileDialogAnswer answer;
        WORD refused;
        Reaction reaction;
        BOOL result;
    };
    // FALSE is reached in two ways. When the hook swallows OK or the name is a wildcard, the
    // dialog stays open, and with no answer left it is cancelled. When the hook ends it with
    // IDCANCEL, it closes at once.
    const Case cases[] = {
        {"plain OK", machine::ChooseFile(u"C:\\Settings\\office"), 0, Reaction::SendOk, TRUE},
        {"the hook handles OK itself", machine::ChooseFile(u"C:\\Settings\\office"), IDOK, Reaction::SendOk, FALSE},
        {"a wildcard only filters", machine::ChooseFile(u"C:\\Settings\\*.tst"), 0, Reaction::SendOk, FALSE},
        {"own button sends OK", machine::ClickFileDialogButton(u"C:\\Settings\\office", 5001), 0, Reaction::SendOk,
         TRUE},
        {"own button ends with OK", machine::ClickFileDialogButton(u"C:\\Settings\\office", 5001), 0, Reaction::EndOk,
         TRUE},
        {"own button ends with Cancel", machine::ClickFileDialogButton(u"C:\\Settings\\office", 5001), 0,
         Reaction::EndCancel, FALSE},
    };
    for (const Case& c : cases) {
        plan.messages.clear();
        plan.refusedButton = c.refused;
        // Set for each case, but it matters only where the answer clicks 5001.
        plan.ownButton = 5001;
        plan.reaction = c.reaction;
        // A longer path from the case before would leave its tail behind the five characters of
        // *.tst, since copy adds no null.
        std::fill(std::begin(file_), std::end(file_), WCHAR{0});
        std::u16string(u"*.tst").copy(file_, 5);
        machine::ScriptFileDialogAnswers({c.answer});
        EXPECT_EQ(GetSaveFileNameW(&ofn_), c.result) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), 0u) << c.what;
        // A call that fails must leave the caller's wildcard as it was.
        EXPECT_EQ(std::u16string(file_), c.result ? u"C:\\Settings\\office.tst" : u"*.tst") << c.what;
        ASSERT_FALSE(plan.messages.empty());
        EXPECT_EQ(plan.messages.front(), static_cast<UINT>(WM_INITDIALOG)) << c.what;
        EXPECT_EQ(plan.initParam, reinterpret_cast<LPARAM>(&ofn_)) << c.what;
    }
}

TEST_F(HookedFileDialogTest, AFurtherScriptedNameIsTakenAfterTheHookKeptTheDialogOpen) {
    plan.refusedButton = 5001;  // the hook refuses the first click
    std::u16string typedAtStart;
    machine::ScriptFileDialogAnswers({machine::ClickFileDialogButton(u"C:\\Settings\\first.tst", 5001)});
    // Takes over once the hook has kept the dialog open, typing another name and confirming it. It
    // runs inside GetOpenFileNameW, so the locals it captures by reference are still alive.
    machine::ScriptDialogActions({[&](HWND dialog) {
        WCHAR shown[64] = {};
        GetDlgItemTextW(dialog, 1152, shown, 64);
        typedAtStart = shown;
        SetDlgItemTextW(dialog, 1152, u"C:\\Settings\\second.tst");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    }});
    EXPECT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(typedAtStart, u"C:\\Settings\\first.tst") << "the dialog stayed with the name typed";
    EXPECT_EQ(std::u16string(file_), u"C:\\Settings\\second.tst");
}

// A multiple selection shows its names in the field, separated by spaces, and the whole list is
// chosen; a folder's name (or no name) confirmed keeps the dialog open instead of choosing it.
TEST_F(HookedFileDialogTest, SelectionsShowTheirNamesAndFolderNamesKeepTheDialogOpen) {
    const WCHAR listText[] = u"C:\\Settings\0a.tst\0b.tst\0";
    // std::size also counts the literal's own null: 12 for the folder, 6 for each name and 1 more
    // make 25. Built from the pointer alone, the string would stop after the folder.
    const std::u16string list(listText, std::size(listText));  // ends in two NULs
    std::u16string shown;
    ofn_.Flags |= OFN_ALLOWMULTISELECT;
    machine::ScriptFileDialogAnswers({machine::ChooseFile(list)});
    machine::ScriptDialogActions({[&](HWND dialog) {
        WCHAR text[64] = {};
        GetDlgItemTextW(dialog, 1152, text, 64);
        shown = text;
        // The plan refuses only IDOK, so this Cancel goes through and ends the first call.
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    plan.refusedButton = IDOK;  // the hook looks at the names first
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(shown, u"a.tst b.tst");
    plan.refusedButton = 0;
    machine::ScriptFileDialogAnswers({machine::ChooseFile(list)});
    ASSERT_TRUE(GetOpenFileNameW(&ofn_));
    // Compares by length, nulls included; without the length, just the folder would be compared.
    EXPECT_EQ(std::u16string(file_, list.size()), list);

    // The folders must exist for Sub to be recognised as one. The variable does not disturb the
    // calls below, because lookup of a name before :: ignores variables.
    test::TestMachine machine;
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Settings", nullptr) && CreateDirectoryW(u"C:\\Settings\\Sub", nullptr));
    bool openAfterFolder = false, openAfterEmpty = false;
    machine::ScriptFileDialogAnswers({machine::ChooseFile(u"Sub")});  // inside the shown folder
    machine::ScriptDialogActions({[&](HWND dialog) {
        openAfterFolder = IsWindowVisible(dialog) != FALSE;
        SetDlgItemTextW(dialog, 1152, u"");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        // Read between the two OKs, since the second one closes the dialog.
        openAfterEmpty = IsWindowVisible(dialog) != FALSE;
        SetDlgItemTextW(dialog, 1152, u"C:\\Settings\\office.tst");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    }});
    EXPECT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_TRUE(openAfterFolder);
    EXPECT_TRUE(openAfterEmpty);
    EXPECT_EQ(std::u16string(file_), u"C:\\Settings\\office.tst");
}

TEST_F(HookedFileDialogTest, AMissingTemplateFailsBeforeAnythingIsShown) {
    ofn_.Flags |= OFN_ENABLETEMPLATE;
    // A resource id carried in a pointer, as MAKEINTRESOURCEW makes it. The queued answer would be
    // a valid choice, so the failure has to come from the template lookup.
    ofn_.lpTemplateName = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(4002));
    machine::ScriptFileDialogAnswers({machine::ChooseFile(u"C:\\Settings\\office.tst")});
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);
    EXPECT_TRUE(plan.messages.empty()) << "the hook never ran";
}

}  // namespace
}  // namespace tavl
