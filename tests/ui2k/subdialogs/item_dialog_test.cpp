// Sub-dialogs, nested sheets and the file dialogs of the pages, driven as a user would: settings
// changed inside a dialog kept by OK and undone by Cancel, the chosen file written where its page
// keeps it, the remembered folder, the checks before a dialog closes, and hostile names refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/fixtures/sample_context_fixture.h"
#include "common/files/user_profile.h"
#include "common/paper/free_size_entries.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/user_list_files.h"
#include "common/model_tables/page_lookup.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/dialogs/file_dialog_control.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/window_control.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/file_dialog_pages.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/subdialogs/settings_file_dialog.h"
#include "ui2k/subdialogs/sub_dialog_flags.h"

namespace tavl {
namespace {

using test::kModalDialog;

// The page id decides which sort of dialog RunItemDialog shows. In these tests 1035 runs as a
// plain modal dialog, 1015 as a tab of a nested sheet, and the 4001 to 4006 pages as file dialogs.
// The result Run gives back differs with the sort.
constexpr uint16_t kMarginPage = 1035;
constexpr uint16_t kUserQualityPage = 1015;
constexpr uint16_t kBitmapReferPage = 4003;
constexpr uint16_t kSettingsOpenPage = 4001;
constexpr uint16_t kSettingsSavePage = 4006;
constexpr uint16_t kSettingsButtonsPage = 4002;
constexpr uint16_t kStampPictureControl = 2439;

// A dialog run here is modal, so a test queues its answers and actions first, calls Run, and looks
// at the recorded dialogs, message boxes and settings afterwards. What must be seen while the
// dialog is still open is copied into locals by the scripted action.
class ItemDialogs : public test::SampleContext {
protected:
    // The base class goes first because the tests work on its context_. The scripts and records
    // live outside the fixture object, so they are emptied here as well as in TearDown, and a
    // test's counts start at zero. A failed ASSERT here keeps the test body from running with an
    // empty documents_.
    void SetUp() override {
        test::SampleContext::SetUp();
        ui::InstallItemDialogs();
        machine::ClearDialogActions();
        machine::ClearFileDialogs();
        machine::ClearMessageBoxes();
        ASSERT_TRUE(QueryShellFolderPath(documents_, 5));
    }
    // Undoes SetUp in reverse: the dialog runner, the scripts and any windows left by a failed
    // test go before the base class takes down its own part.
    void TearDown() override {
        InstallItemDialogRunner(nullptr);
        machine::ClearDialogActions();
        machine::ClearFileDialogs();
        machine::ClearMessageBoxes();
        machine::DestroyThreadWindows();
        test::SampleContext::TearDown();
    }
    // Puts the backslash in itself, so it relies on documents_ having none at its end.
    std::u16string InDocuments(const std::u16string& name) const { return std::u16string(documents_) + u"\\" + name; }
    // CREATE_ALWAYS empties an existing file first, so a shorter content leaves no tail of the
    // longer one before it. The ASSERTs leave this helper only; the calling test goes on after a
    // failure.
    static void WriteFileBytes(const std::u16string& path, const std::string& bytes) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        CloseHandle(file);
    }
    // A 1x1 picture with a 40-byte information header.
    static std::string BitmapBytes() {
        // 58 bytes are the 14-byte file header, the 40-byte information header and one row: a
        // 24-bit pixel takes 3 bytes, padded to 4. The pixels so start at 14 + 40 = 54. The fields
        // are little-endian and every value is below 256, so setting the low byte of each is
        // enough.
        std::string bytes(58, '\0');
        bytes[0] = 'B';
        bytes[1] = 'M';
        bytes[2] = 58;
        bytes[10] = 54;
        bytes[14] = 40;
        bytes[18] = 1;
        bytes[22] = 1;
        bytes[26] = 1;
        bytes[28] = 24;
        return bytes;
    }
    // The whole content of a file; empty when it does not open.
    static std::string FileBytes(const std::u16string& path) {
        // An empty result can also mean an empty file or a failed read, so a test that compares
        // two readings must first check that one is not empty.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return {};
        std::string bytes(GetFileSize(file, nullptr), '\0');
        DWORD read = 0;
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        CloseHandle(file);
        bytes.resize(read);
        return bytes;
    }
    // Asks the context by control id, not a window, so it works while the dialog is open and also
    // after Run has returned.
    std::u16string ControlText(uint16_t controlId) {
        WCHAR text[kScratchTextChars] = {};
        GetControlItemText(context_, controlId, text, kScratchTextChars);
        return text;
    }
    // The result depends on the page: a plain dialog gives the button's id, a cancelled nested
    // sheet gives 0, and a file dialog gives TRUE for a name taken and FALSE otherwise.
    int Run(uint16_t pageId, uint32_t kind = kModalDialog) { return RunItemDialog(context_, kind, pageId, nullptr); }

    WCHAR documents_[260] = {};
};

// OK keeps what the user changed inside the dialog; Cancel gives every setting back.
TEST_F(ItemDialogs, ModalPageKeepsChangesOnlyWhenAccepted) {
    // Cancel must come first in the loop. With copies at 1, the Cancel round sets 4 and must fall
    // back to 1, then the OK round sets 4 and keeps it. In the other order the Cancel round would
    // start from 4 and rightly return to 4, not to the value held in before.
    const LONG_PTR before = GetItemValue(context_, kSettingCopies);
    for (const int button : {IDCANCEL, IDOK}) {
        machine::ScriptDialogActions({[&](HWND dialog) {
            // The context names the page while its dialog is up; code that runs inside the dialog
            // can rely on it.
            EXPECT_EQ(context_->currentPageId, kMarginPage);
            SetItemValue(context_, kSettingCopies, before + 3);
            SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
        }});
        EXPECT_EQ(Run(kMarginPage), button);
        EXPECT_EQ(GetItemValue(context_, kSettingCopies), button == IDOK ? before + 3 : before) << button;
        EXPECT_EQ(context_->workArea->dialogAccepted, button == IDOK ? 1 : 0);
    }
    // 0 cannot be mistaken for a button, since IDOK is 1 and IDCANCEL is 2.
    EXPECT_EQ(Run(999), 0) << "no page has that id";
}

// The user quality pages open together as a nested sheet, on the page asked for.
TEST_F(ItemDialogs, NestedSheetShowsEveryPageOfItsKindFromTheAskedPage) {
    // Both values are taken inside the action, because the sheet and its tab control can no longer
    // be asked once Run returns.
    int tabs = 0;
    HWND shown = nullptr;
    machine::ScriptDialogActions({[&](HWND sheet) {
        tabs = static_cast<int>(SendMessageW(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), TCM_GETITEMCOUNT, 0, 0));
        shown = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    // Unlike the plain dialog above, which hands back IDCANCEL, a cancelled sheet gives 0.
    EXPECT_EQ(Run(kUserQualityPage), 0) << "cancelled";
    EXPECT_EQ(tabs, 3);
    // The lookup is made after the sheet has closed, so it needs the page's record to keep its
    // window handle until then. The handle serves here as a key and is not used as a window.
    const PageRecord* page = FindPageByWindow(context_, shown);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pageId, kUserQualityPage);
}

// A bitmap chosen for the stamp goes to its control, its folder is remembered and the next dialog
// starts there; a file that is no bitmap is refused with a warning and changes nothing.
TEST_F(ItemDialogs, BitmapReferenceWritesTheControlAndRemembersItsFolder) {
    // The result is not checked, since the folder may exist already; if it could not be made,
    // writing the picture below fails the test. The letter outside ASCII has to come through the
    // control's text and the remembered folder unchanged.
    CreateDirectoryW(InDocuments(u"Pictures Ü").c_str(), nullptr);
    const std::u16string picture = InDocuments(u"Pictures Ü\\stamp.bmp");
    WriteFileBytes(picture, BitmapBytes());
    // The name has the right extension, so only the content can give the file away.
    const std::u16string text = InDocuments(u"Pictures Ü\\note.bmp");
    WriteFileBytes(text, "not a picture");

    machine::ScriptFileDialogAnswers({machine::ChooseFile(picture)});
    EXPECT_EQ(Run(kBitmapReferPage), TRUE);
    EXPECT_EQ(ControlText(kStampPictureControl), picture);
    EXPECT_EQ(context_->workArea->dialogAccepted, 1);
    std::vector<machine::FileDialogRecord> shown = machine::RecordedFileDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].save);
    EXPECT_EQ(shown[0].defaultExtension, u"bmp");
    // The filter is one pair: the text shown to the user, then the pattern.
    ASSERT_EQ(shown[0].filter.size(), 2u);
    EXPECT_EQ(shown[0].filter[1], u"*.bmp");
    // The comparison is exact, so it also shows what the system dialog is not asked to do: neither
    // OFN_FILEMUSTEXIST nor OFN_OVERWRITEPROMPT is set. Checking the chosen file is left to the
    // page's own code.
    EXPECT_EQ(shown[0].flags, OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY);
    EXPECT_EQ(shown[0].initialFolder, std::u16string(documents_)) << "no path and nothing remembered yet";
    // The list keeps the folder without the file name, under the key that belongs to this page.
    WCHAR remembered[kListPathChars] = {};
    ReadListValue(context_, u"RefFilePath", remembered, kListPathChars);
    EXPECT_EQ(std::u16string(remembered), InDocuments(u"Pictures Ü"));

    // Only one name is scripted and it is refused, so the dialog ends without an accepted file and
    // Run gives FALSE. The picture chosen before must still be in the control.
    machine::ScriptFileDialogAnswers({machine::ChooseFile(text)});
    EXPECT_EQ(Run(kBitmapReferPage), FALSE);
    EXPECT_EQ(ControlText(kStampPictureControl), picture);
    ASSERT_EQ(machine::RecordedMessageBoxes().size(), 1u);
    // MB_ICONWARNING is 0x30, which shares its bits with MB_ICONERROR (0x10) and MB_ICONQUESTION
    // (0x20). Comparing with the whole mask tells the warning from those two; a test for non-zero
    // would not.
    EXPECT_EQ(machine::RecordedMessageBoxes()[0].flags & MB_ICONWARNING, MB_ICONWARNING);
    shown = machine::RecordedFileDialogs();
    // The records add up over both runs because nothing clears them in between; index 1 is the
    // second dialog.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].initialFolder, InDocuments(u"Pictures Ü")) << "the control's path opens";
}

// The file dialog takes for the stamp only a bitmap the preview can draw: one whose pixels lie at
// offset 0 or are cut short is refused like any other file that is no bitmap.
TEST_F(ItemDialogs, BitmapReferenceRefusesBitmapsThePreviewCannotDraw) {
    // The first file keeps its full 58 bytes and only has its pixel offset changed from 54 to 0.
    // The second still claims 58 bytes but ends at 56, so 2 of the row's 4 bytes are there, fewer
    // than the 3 its pixel needs.
    std::string atOffsetZero = BitmapBytes();
    atOffsetZero[10] = 0;
    const std::string cutShort = BitmapBytes().substr(0, 56);
    for (const std::string& bytes : {atOffsetZero, cutShort}) {
        SCOPED_TRACE(bytes.size());
        const std::u16string file = InDocuments(u"broken.bmp");
        WriteFileBytes(file, bytes);
        // Cleared for each file, so the count of one below belongs to this file alone.
        machine::ClearMessageBoxes();
        machine::ScriptFileDialogAnswers({machine::ChooseFile(file)});
        EXPECT_EQ(Run(kBitmapReferPage), FALSE);
        EXPECT_EQ(ControlText(kStampPictureControl), u"");
        EXPECT_EQ(context_->workArea->dialogAccepted, 0);
        EXPECT_EQ(machine::RecordedMessageBoxes().size(), 1u);
    }
}

// Names a dialog may hand back that no page takes: too long, several names where one is asked for,
// more than sixteen names; nothing is written and nothing remembered.
TEST_F(ItemDialogs, HostileNamesAreRefusedOnEveryBranch) {
    // The file name by itself has 264 characters, more than a 260-character path buffer holds,
    // before the folder is even counted.
    const std::u16string longName = InDocuments(std::u16string(260, u'a') + u".bmp");
    // The null is added as a character of its own, as one inside a plain literal would end the
    // string when it is converted.
    const std::u16string twoNames = InDocuments(u"a.bmp") + u'\0' + u"b.bmp";
    // Built in the form a multiple selection comes back in: the folder, then the bare names, each
    // ended by a null, with the string's own terminator closing the list. The loop makes fa.tst to
    // fq.tst, 17 names, one more than the limit of sixteen.
    std::u16string seventeen = std::u16string(documents_) + u'\0';
    for (int i = 0; i < 17; ++i) seventeen += u"f" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u".tst" + u'\0';
    struct Case {
        uint16_t pageId;
        std::u16string answer;
    };
    for (const Case& c : {Case{kBitmapReferPage, longName}, Case{kBitmapReferPage, twoNames},
                          Case{kSettingsOpenPage, seventeen}}) {
        machine::ScriptFileDialogAnswers({machine::ChooseFile(c.answer)});
        EXPECT_EQ(Run(c.pageId), FALSE) << c.pageId;
        EXPECT_EQ(context_->workArea->dialogAccepted, 0);
    }
    EXPECT_EQ(ControlText(kStampPictureControl), u"");
    // Two keys are read because the cases run two pages, and each page remembers its folder under
    // its own key.
    WCHAR remembered[kListPathChars] = {};
    ReadListValue(context_, u"RefFilePath", remembered, kListPathChars);
    EXPECT_EQ(remembered[0], 0);
    ReadListValue(context_, u"OpenFilePath", remembered, kListPathChars);
    EXPECT_EQ(remembered[0], 0);
}

// Saving a settings file: a new name is saved; an existing file is overwritten only after the user
// agrees.
TEST_F(ItemDialogs, SettingsFileSaveAsksBeforeOverwriting) {
    const std::u16string path = InDocuments(u"mine.tst");
    // A file left from an earlier run would turn the first save into an overwrite and bring up the
    // question.
    DeleteFileW(path.c_str());
    SetItemValue(context_, kSettingCopies, 7);
    machine::ScriptFileDialogAnswers({machine::ChooseFile(path)});
    EXPECT_EQ(Run(kSettingsSavePage), TRUE);
    EXPECT_TRUE(CanOpenFile(path.c_str()));
    EXPECT_TRUE(machine::RecordedFileDialogs().at(0).save);
    EXPECT_TRUE(machine::RecordedMessageBoxes().empty());

    // Four known bytes take the place of the saved settings, so the content tells whether a later
    // save wrote: still "kept" after Cancel, longer than 4 bytes after OK.
    WriteFileBytes(path, "kept");
    machine::ScriptFileDialogAnswers({machine::ChooseFile(path)});
    machine::ScriptMessageBoxAnswers({IDCANCEL});
    EXPECT_EQ(Run(kSettingsSavePage), FALSE);
    ASSERT_EQ(machine::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(machine::RecordedMessageBoxes()[0].flags & MB_OKCANCEL, MB_OKCANCEL);
    EXPECT_EQ(FileBytes(path), "kept") << "the file the user kept";

    machine::ScriptFileDialogAnswers({machine::ChooseFile(path)});
    machine::ScriptMessageBoxAnswers({IDOK});
    EXPECT_EQ(Run(kSettingsSavePage), TRUE);
    EXPECT_GT(FileBytes(path).size(), 4u);
}

// The settings-file dialog's own buttons, clicked after typing a name: Save writes the settings,
// Open loads them, Delete removes the file, each only after its checks and questions; a refused
// click keeps the dialog open (then cancelled here) and carries out nothing.
TEST_F(ItemDialogs, SettingsFileButtonsSaveOpenAndDeleteAfterTheirChecks) {
    const std::u16string path = InDocuments(u"buttons.tst");
    const std::u16string missing = InDocuments(u"missing.tst");
    DeleteFileW(path.c_str());
    DeleteFileW(missing.c_str());
    struct Case {
        const char* what;
        machine::FileDialogAnswer answer;
        std::vector<int> boxAnswers;
        int result;
        uint32_t command;
        // This looks at buttons.tst in every row, also in those that name missing.tst, so it is
        // true until the last row deletes the file.
        bool existsAfter;
        size_t boxes;
        LONG_PTR copiesBefore, copiesAfter;  // open loads the copies the file was saved with
    };
    // The rows depend on their order, as they share one file. The first saves 7 copies. The
    // refused save leaves 7 in the file although the setting is 3, then the save by Enter stores
    // 3. "open it" starts from 5 and so must end at 3; had the refused or the confirmed save gone
    // wrong, another number would show. The last row removes the file.
    const Case cases[] = {
        {"save a new file, named without folder", machine::ClickFileDialogButton(u"buttons", kFileCommandSave), {}, TRUE, kFileCommandSave, true, 0,
         7, 7},
        {"save over it, refused", machine::ClickFileDialogButton(path, kFileCommandSave), {IDCANCEL}, FALSE,
         kFileCommandNone, true, 1, 3, 3},
        {"Enter saves too, after asking", machine::ChooseFile(path), {IDOK}, TRUE, kFileCommandSave, true, 1, 3, 3},
        {"open a missing file", machine::ClickFileDialogButton(missing, kFileCommandOpen), {}, FALSE,
         kFileCommandNone, true, 1, 5, 5},
        {"open it", machine::ClickFileDialogButton(path, kFileCommandOpen), {}, TRUE, kFileCommandOpen, true, 0, 5, 3},
        {"delete a missing file", machine::ClickFileDialogButton(missing, kFileCommandDelete), {}, FALSE,
         kFileCommandNone, true, 1, 5, 5},
        {"delete, refused", machine::ClickFileDialogButton(path, kFileCommandDelete), {IDCANCEL}, FALSE,
         kFileCommandNone, true, 1, 5, 5},
        {"delete it, the name typed without extension", machine::ClickFileDialogButton(InDocuments(u"buttons"),
                                                                                      kFileCommandDelete),
         {IDOK}, TRUE, kFileCommandDelete, false, 1, 5, 5},
    };
    for (const Case& c : cases) {
        // The box count is per row, so the records must not carry over. The copies are set just
        // before the dialog runs, so a change seen afterwards comes from the dialog.
        machine::ClearMessageBoxes();
        SetItemValue(context_, kSettingCopies, c.copiesBefore);
        machine::ScriptFileDialogAnswers({c.answer});
        machine::ScriptMessageBoxAnswers(c.boxAnswers);
        EXPECT_EQ(Run(kSettingsButtonsPage), c.result) << c.what;
        // A refused click must leave no command behind, or the caller would carry out an action
        // the user turned down.
        EXPECT_EQ(GetFileDialogCommand(), c.command) << c.what;
        EXPECT_EQ(CanOpenFile(path.c_str()), c.existsAfter) << c.what;
        EXPECT_EQ(machine::RecordedMessageBoxes().size(), c.boxes) << c.what;
        EXPECT_EQ(GetItemValue(context_, kSettingCopies), c.copiesAfter) << c.what;
    }
    // Trying to open or delete a file that is not there must not create it.
    EXPECT_FALSE(CanOpenFile(missing.c_str()));

    // Listing the file as a preset is what protects it. OK is scripted on purpose: if the dialog
    // asked its usual question, the answer would let the deletion through, so the file's survival
    // shows that it was refused before any question.
    WCHAR preset[kUserFileNameChars] = {};
    ASSERT_TRUE(MakeUserSettingsFileName(context_, preset));
    ASSERT_TRUE(SaveSettingsFile(printer_, preset, 0, context_));
    ASSERT_TRUE(AppendPresetEntry(context_, preset, u"Mine", u""));
    machine::ClearMessageBoxes();
    machine::ScriptFileDialogAnswers({machine::ClickFileDialogButton(preset, kFileCommandDelete)});
    machine::ScriptMessageBoxAnswers({IDOK});
    EXPECT_EQ(Run(kSettingsButtonsPage), FALSE) << "a preset's file is not deleted";
    EXPECT_TRUE(CanOpenFile(preset));
    ASSERT_EQ(machine::RecordedMessageBoxes().size(), 1u);
    // MB_OK is 0 and MB_OKCANCEL is 1, so a clear bit means the box had no Cancel beside OK.
    EXPECT_EQ(machine::RecordedMessageBoxes()[0].flags & MB_OKCANCEL, 0u) << "a warning, no question";
}

// The settings-file dialog's Delete removes the file's own package with it, and nothing else a list
// file beside it names: every user may rewrite the list files of the shared settings root, so a list
// made to name another file's package leaves that package whole.
TEST_F(ItemDialogs, DeleteRemovesTheFilesOwnPackageAndNoOther) {
    const std::u16string planted = InDocuments(u"planted.tst");
    const std::u16string other = InDocuments(u"other.tst");
    // Runs the whole dialog once with one button. An empty answer list is passed for a save under
    // a new name, which asks nothing.
    auto click = [&](const std::u16string& path, uint32_t command, std::vector<int> answers) {
        machine::ScriptFileDialogAnswers({machine::ClickFileDialogButton(path, command)});
        machine::ScriptMessageBoxAnswers(answers);
        return Run(kSettingsButtonsPage);
    };
    // Swaps the last three characters, planted.tst to planted.lst, so it holds only for paths with
    // a three-letter extension.
    auto listOf = [](const std::u16string& path) { return path.substr(0, path.size() - 3) + u"lst"; };
    // Reads the package's path from the list file beside the settings file. A missing list or key
    // gives an empty string, not an error.
    auto bundleOf = [&](const std::u16string& path) {
        WCHAR bundle[260] = {};
        GetPrivateProfileStringW(u"ScenarioInstallData", u"DefaultTst", u"", bundle, 260, listOf(path).c_str());
        return std::u16string(bundle);
    };
    auto folderOf = [](const std::u16string& bundle) { return bundle.substr(0, bundle.rfind(u'\\')); };
    // The custom sizes in the settings INI, which every export copies.
    for (int i = 0; i < GetFreeSizeCount(); ++i) SaveFreeSize(context_, i);
    ASSERT_EQ(click(planted, kFileCommandSave, {}), TRUE);
    ASSERT_EQ(click(other, kFileCommandSave, {}), TRUE);
    // Kept in a local from here on, because the list file it is read from is deleted with
    // other.tst and could not be asked at the end.
    const std::u16string othersBundle = bundleOf(other);
    ASSERT_TRUE(CanOpenFile(othersBundle.c_str())) << "the export made the other file's package";
    // The two packages must lie in different folders; if they shared one, the check that the
    // other's package stays would mean nothing.
    ASSERT_NE(folderOf(bundleOf(planted)), folderOf(othersBundle));

    // From here the planted list names the other file's package. Deleting planted.tst must
    // therefore work out its package from the file itself and not from this value.
    ASSERT_TRUE(WritePrivateProfileStringW(u"ScenarioInstallData", u"DefaultTst", othersBundle.c_str(),
                                           listOf(planted).c_str()));
    EXPECT_EQ(click(planted, kFileCommandDelete, {IDOK}), TRUE);
    EXPECT_FALSE(CanOpenFile(planted.c_str()));
    EXPECT_FALSE(CanOpenFile(listOf(planted).c_str()));
    EXPECT_TRUE(CanOpenFile(othersBundle.c_str())) << "the package the planted list names stays";

    // The counterpart of the check above: with its own list unchanged, the deletion does remove
    // the package, and the whole folder with it. Without this, a Delete that left all packages
    // alone would pass.
    EXPECT_EQ(click(other, kFileCommandDelete, {IDOK}), TRUE);
    EXPECT_FALSE(CanOpenFile(other.c_str()));
    EXPECT_FALSE(CanOpenFile(listOf(other).c_str()));
    EXPECT_EQ(GetFileAttributesW(folderOf(othersBundle).c_str()), INVALID_FILE_ATTRIBUTES) << "its own package goes";
}

// The file dialogs' own commands, as a user meets them in a shown dialog: choosing in the file-type
// list lists the page's files again (the dialog stays open), the spool check box sets
// wdmSpoolDirectoryAll both ways, and the temporary-folder button shows the Windows folder's "temp"
// folder and takes back any earlier acceptance.
TEST_F(ItemDialogs, FileTypeListSpoolBoxAndTemporaryFolderCommands) {
    constexpr uint16_t kSettingSpoolDirectoryAll = 1021;
    constexpr WORD kNetworkButton = 1037;  // the templates' button the hook leaves alone
    WCHAR windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::u16string temporary = std::u16string(windows) + u"\\temp";
    CreateDirectoryW(temporary.c_str(), nullptr);
    // Reads the dialog's file name field, the same control that a later test types its second name
    // into.
    auto nameField = [](HWND dialog) {
        WCHAR text[kFileDialogTextChars] = {};
        GetDlgItemTextW(dialog, 1152, text, static_cast<int>(kFileDialogTextChars));
        return std::u16string(text);
    };
    // The starting values are ones no right outcome gives: -1 differs from both 0 and 1, so a step
    // that never ran fails its check instead of passing as "cleared".
    struct Seen {
        std::u16string afterTypeChosen;
        bool openAfterTypeChosen = false;
        LONG_PTR spoolChecked = -1, spoolCleared = -1;
        std::u16string afterTemporary;
        int32_t acceptedAfterTemporary = -1;
    };
    for (uint16_t pageId : {kSettingsButtonsPage, kBitmapReferPage}) {
        SCOPED_TRACE(pageId);
        Seen seen;
        // The answer types a name and presses a button that does not close the dialog, so the
        // dialog is still open when the scripted action below runs. The typed text also lets the
        // test see that the pattern replaces it.
        machine::ScriptFileDialogAnswers({machine::ClickFileDialogButton(u"typed", kNetworkButton)});
        machine::ScriptDialogActions({[&](HWND dialog) {
            // The notification is sent by hand; the command handler works from the message, and no
            // selection needs to change.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1136, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1136)));
            seen.afterTypeChosen = nameField(dialog);
            seen.openAfterTypeChosen = IsWindow(dialog) && IsWindowVisible(dialog);
            // A template with the spool box: checked, then cleared.
            HWND box = CreateWindowExW(0, u"BUTTON", u"spool", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 10, 10, dialog,
                                       reinterpret_cast<HMENU>(2897), nullptr, nullptr);
            // BM_SETCHECK changes the box without notifying its parent, so the click is sent
            // separately. The handler has to read the state from the box, which is why both
            // directions are tried.
            SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(2897, BN_CLICKED), reinterpret_cast<LPARAM>(box));
            seen.spoolChecked = GetItemValue(context_, kSettingSpoolDirectoryAll);
            SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(2897, BN_CLICKED), reinterpret_cast<LPARAM>(box));
            seen.spoolCleared = GetItemValue(context_, kSettingSpoolDirectoryAll);
            // The settings-file dialog takes OK as its Save button, so the folder is shown in the
            // bitmap dialog, which only lists files.
            if (pageId == kBitmapReferPage) {
                // Set to 1 first, since a 0 that was there all along would not show that the
                // button takes an acceptance back.
                context_->workArea->dialogAccepted = 1;
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(2887, BN_CLICKED), 0);
                seen.afterTemporary = nameField(dialog);
                seen.acceptedAfterTemporary = context_->workArea->dialogAccepted;
            }
            // The action has to end the dialog, or the modal call in Run would not return.
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        machine::ScriptMessageBoxAnswers({IDCANCEL, IDCANCEL});
        Run(pageId);
        EXPECT_EQ(seen.afterTypeChosen, pageId == kBitmapReferPage ? u"*.bmp" : u"*.tst");
        EXPECT_TRUE(seen.openAfterTypeChosen) << "a pattern only lists the files";
        EXPECT_EQ(seen.spoolChecked, 1);
        EXPECT_EQ(seen.spoolCleared, 0);
        // The folder button is pressed on the bitmap page alone, so on the other page these two
        // fields still hold their starting values.
        if (pageId != kBitmapReferPage) continue;
        EXPECT_TRUE(WideEqualsNoCase(seen.afterTemporary, temporary));
        EXPECT_EQ(seen.acceptedAfterTemporary, 0);
    }
}

// Every file dialog checks the name at its OK: a refused name shows its warning or question and
// keeps the dialog open with the user's choice, nothing written; a second, good name typed into the
// same dialog is taken.
TEST_F(ItemDialogs, ARefusedNameKeepsTheDialogOpenForASecondChoice) {
    constexpr uint16_t kOverlaySavePage = 4004;
    constexpr uint16_t kOverlayReferPage = 4005;
    constexpr uint16_t kOverlayControl = 2456;
    constexpr uint16_t kSettingOverlayPath = 869;
    const std::u16string picture = InDocuments(u"ok.bmp");
    WriteFileBytes(picture, BitmapBytes());
    WriteFileBytes(InDocuments(u"text.bmp"), "not a picture");
    WriteFileBytes(InDocuments(u"form.tpo"), "overlay");
    WriteFileBytes(InDocuments(u"kept.tst"), "kept");
    WriteFileBytes(InDocuments(u"broken.tst"), "not settings");
    DeleteFileW(InDocuments(u"ok.tst").c_str());
    DeleteFileW(InDocuments(u"fresh.tst").c_str());
    DeleteFileW(InDocuments(u"new.tpo").c_str());
    // Made after the deletion above, so the last case has a settings file that really loads.
    ASSERT_TRUE(SaveSettingsFile(printer_, InDocuments(u"ok.tst").c_str(), 0, context_));
    // The overlay save page leaves its path in a setting rather than in a control, so its rows are
    // read this way.
    auto overlaySetting = [&] {
        WCHAR text[kScratchTextChars] = {};
        GetItemText(context_, FindSettingItem(context_, kSettingOverlayPath), text, kScratchTextChars);
        return std::u16string(text);
    };
    struct Case {
        const char* what;
        uint16_t pageId;
        std::u16string first;
        std::vector<int> boxAnswers;  // to the questions and warnings of the first name
        std::u16string second;        // typed into the still open dialog
        // A function and not a value, because it is asked three times: before the dialog, while it
        // is open after the refusal, and at the end.
        std::function<std::u16string()> result;
        std::u16string expected;
    };
    // The second names are mostly typed bare, so the page must add folder and extension itself:
    // "ok" becomes ok.bmp on the bitmap page and ok.tst on the open page.
    const Case cases[] = {
        {"no picture", kBitmapReferPage, InDocuments(u"text.bmp"), {IDOK}, u"ok", [&] { return ControlText(kStampPictureControl); },
         picture},
        {"overlay without its extension, not renamed", kOverlaySavePage, InDocuments(u"new.txt"), {IDCANCEL}, u"new",
         overlaySetting, InDocuments(u"new.tpo")},
        {"missing overlay", kOverlayReferPage, InDocuments(u"gone.tpo"), {IDOK}, u"form.tpo",
         [&] { return ControlText(kOverlayControl); }, InDocuments(u"form.tpo")},
        {"settings file not overwritten", kSettingsSavePage, InDocuments(u"kept.tst"), {IDCANCEL}, u"fresh",
         [&] { return std::u16string(GetSelectedFilePath()); }, InDocuments(u"fresh.tst")},
        {"settings file that does not load", kSettingsOpenPage, InDocuments(u"broken.tst"), {IDOK, IDOK, IDOK}, u"ok",
         [&] { return std::u16string(GetSelectedFilePath()); }, InDocuments(u"ok.tst")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machine::ClearMessageBoxes();
        machine::ClearFileDialogs();
        // Compared with the state before the run, not with an empty text, since the selected path
        // may still be the one an earlier row chose.
        const std::u16string before = c.result();
        bool openAfterRefusal = false;
        size_t boxesAfterRefusal = 0;
        std::u16string resultWhileOpen;
        machine::ScriptFileDialogAnswers({machine::ChooseFile(c.first)});
        machine::ScriptMessageBoxAnswers(c.boxAnswers);
        // Runs once the first name has been refused and the dialog is waiting again. It copies
        // what it sees before typing, because the OK at its end may close the dialog.
        machine::ScriptDialogActions({[&](HWND dialog) {
            openAfterRefusal = IsWindowVisible(dialog) != FALSE;
            boxesAfterRefusal = machine::RecordedMessageBoxes().size();
            resultWhileOpen = c.result();
            SetDlgItemTextW(dialog, 1152, c.second.c_str());
            SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        }});
        EXPECT_EQ(Run(c.pageId), TRUE);
        EXPECT_TRUE(openAfterRefusal);
        // A lower bound, because one refused name may bring up more than one box; the settings
        // file that does not load has three answers ready.
        EXPECT_GE(boxesAfterRefusal, 1u);
        EXPECT_EQ(resultWhileOpen, before) << "nothing taken from the refused name";
        EXPECT_EQ(c.result(), c.expected);
        // The records were cleared for this row, so one entry means the second name went into the
        // same dialog and not into a new one.
        EXPECT_EQ(machine::RecordedFileDialogs().size(), 1u) << "one dialog, kept open";
    }
    EXPECT_EQ(FileBytes(InDocuments(u"kept.tst")), "kept");
    EXPECT_GT(FileBytes(InDocuments(u"fresh.tst")).size(), 4u) << "the second name was saved";
}

// Several settings files opened at once may not take the preset list past sixteen entries.
TEST_F(ItemDialogs, OpeningSeveralSettingsFilesKeepsThePresetLimit) {
    const std::u16string names[] = {u"p1.tst", u"p2.tst", u"p3.tst", u"p4.tst", u"p5.tst"};
    constexpr uint32_t kPresetPart = 4;  // as the presets module saves its files
    for (const std::u16string& name : names) {
        ASSERT_TRUE(SaveSettingsFile(printer_, InDocuments(name).c_str(), kPresetPart, context_));
    }
    // Appending the same file again still adds an entry, so one file is enough to fill the list to
    // 12.
    while (GetPresetCount(context_) < 12) {
        ASSERT_TRUE(AppendPresetEntry(context_, InDocuments(u"p1.tst").c_str(), u"Mine", u""));
    }
    // Five files would make 12 + 5 = 17 entries and are refused with a warning; four make exactly
    // 16 and are taken. The refused round comes first and must add nothing, or the four would no
    // longer fit.
    for (const size_t count : {5u, 4u}) {
        SCOPED_TRACE(count);
        machine::ClearMessageBoxes();
        std::u16string list = std::u16string(documents_) + u'\0';
        for (size_t i = 0; i < count; ++i) list += names[i] + u'\0';
        machine::ScriptFileDialogAnswers({machine::ChooseFile(list)});
        machine::ScriptMessageBoxAnswers({IDOK});
        EXPECT_EQ(Run(kSettingsOpenPage), count == 4 ? TRUE : FALSE);
        EXPECT_EQ(machine::RecordedMessageBoxes().size(), count == 4 ? 0u : 1u);
        EXPECT_EQ(context_->workArea->dialogAccepted, count == 4 ? 1 : 0);
    }
    // The accepted selection is still held as folder and names after the dialog has closed, and
    // splitting it gives the four full paths.
    std::vector<std::u16string> chosen;
    ASSERT_TRUE(SplitSelectedFiles(GetSelectedFilePath(), kFileDialogTextChars, &chosen));
    EXPECT_EQ(chosen.size(), 4u);
}

// A preset's file is found however its path is spelled, and asking writes nothing into any file.
TEST_F(ItemDialogs, ListedSettingsFilesAreFoundByTheirFullPathWithoutWriting) {
    WCHAR file[kUserFileNameChars] = {};
    ASSERT_TRUE(MakeUserSettingsFileName(context_, file));
    ASSERT_TRUE(SaveSettingsFile(printer_, file, 0, context_));
    ASSERT_TRUE(AppendPresetEntry(context_, file, u"Mine", u""));
    const std::string before = FileBytes(file);
    // FileBytes gives an empty text for a file it cannot open, so without this check the
    // comparison at the end could hold between two failed readings.
    ASSERT_FALSE(before.empty());
    std::u16string upper(file);
    for (char16_t& c : upper) c = WideToUpper(c);
    std::u16string dotted(file);
    // Inserts a step to the same folder before the last backslash: C:\x\f.tst becomes
    // C:\x\.\f.tst, another spelling of one file. Comparing the texts, even without regard to
    // case, would miss it.
    dotted.insert(dotted.find_last_of(u'\\'), u"\\.");
    EXPECT_TRUE(IsListedSettingsFile(context_, upper.c_str()));
    EXPECT_TRUE(IsListedSettingsFile(context_, dotted.c_str()));
    EXPECT_FALSE(IsListedSettingsFile(context_, InDocuments(u"other.tst").c_str()));
    EXPECT_EQ(FileBytes(file), before);
}

TEST(FileDialogPaths, FoldersNamesAndListsStayBounded) {
    WCHAR folder[260];
    EXPECT_TRUE(CopyFolderOfPath(u"C:\\a\\b.tst", folder, 260));
    EXPECT_EQ(std::u16string(folder), u"C:\\a");
    EXPECT_TRUE(CopyFolderOfPath(u"C:\\b.tst", folder, 260));
    EXPECT_EQ(std::u16string(folder), u"C:\\") << "a drive root keeps its backslash";
    // A name without a backslash has no folder part and is copied whole.
    EXPECT_TRUE(CopyFolderOfPath(u"b.tst", folder, 260));
    EXPECT_EQ(std::u16string(folder), u"b.tst");
    // 3 + 257 = 260 characters need 261 with the terminator. The folder part, C:\, would fit
    // easily, so it is the length of the whole path that is refused, and the output is emptied
    // rather than left with the previous folder.
    const std::u16string tooLong = u"C:\\" + std::u16string(257, u'x');
    EXPECT_FALSE(CopyFolderOfPath(tooLong.c_str(), folder, 260));
    EXPECT_EQ(folder[0], 0);

    WCHAR path[300];
    // The folder's own backslash is used and no second one is added.
    EXPECT_TRUE(JoinFolderAndName(u"C:\\", u"a.tst", path, 300));
    EXPECT_EQ(std::u16string(path), u"C:\\a.tst");
    // The folder has 253 characters. With a backslash and five more the path has 259 and passes;
    // with six it has 260 and is refused although the buffer holds 300. The limit is that of a
    // path, not of the buffer.
    const std::u16string longFolder = u"C:\\" + std::u16string(250, u'x');
    EXPECT_TRUE(JoinFolderAndName(longFolder.c_str(), u"12345", path, 300));
    EXPECT_FALSE(JoinFolderAndName(longFolder.c_str(), u"123456", path, 300)) << "260 characters";

    std::vector<std::u16string> files;
    // The null written at the end and the literal's own one make the double null that closes the
    // list, and std::size counts both.
    const WCHAR list[] = u"C:\\d\0a.tst\0b.tst\0";
    EXPECT_TRUE(SplitSelectedFiles(list, std::size(list), &files));
    EXPECT_EQ(files, (std::vector<std::u16string>{u"C:\\d\\a.tst", u"C:\\d\\b.tst"}));
    // Four characters with no null at all: the split has to stop at the given size and report
    // failure, not read on in search of an end.
    const WCHAR unterminated[] = {u'C', u':', u'\\', u'a'};
    EXPECT_FALSE(SplitSelectedFiles(unterminated, std::size(unterminated), &files));
}

TEST(FileDialogPages, KindsPatternsAndExtensions) {
    const PageRecord* rows = GetPageRows();
    // Looks a page up by id in the table. The cast gives both returns of the lambda the same type,
    // and the caller must check for null before using the record.
    auto page = [&](uint16_t id) {
        for (size_t i = 0; i < kPageCount; ++i) {
            if (rows[i].pageId == id) return &rows[i];
        }
        return static_cast<const PageRecord*>(nullptr);
    };
    // A null key stands for a page that remembers no folder.
    struct Case {
        uint16_t pageId;
        bool fileDialog;
        const char16_t* pattern;
        const char16_t* key;
    };
    // The two plain dialogs at the end have a pattern as well, so having one does not make a page
    // a file dialog.
    for (const Case& c : {Case{4001, true, u"*.tst", u"OpenFilePath"}, Case{4002, true, u"*.tst", u"SaveFilePath"},
                          Case{4003, true, u"*.bmp", u"RefFilePath"}, Case{4004, true, u"*.tpo", nullptr},
                          Case{4005, true, u"*.tpo", u"TporefPath"}, Case{4006, true, u"*.tst", u"TstSavePath"},
                          Case{1034, false, u"*.tpo", nullptr}, Case{1035, false, u"*.tst", nullptr}}) {
        const PageRecord* record = page(c.pageId);
        ASSERT_NE(record, nullptr) << c.pageId;
        EXPECT_EQ(IsFileDialogPage(record), c.fileDialog) << c.pageId;
        EXPECT_EQ(IsPlainDialogPage(record), !c.fileDialog) << c.pageId;
        EXPECT_EQ(std::u16string(GetFileDialogPattern(record)), c.pattern) << c.pageId;
        // A string may not be built from a null pointer, so null is turned into an empty text on
        // both sides before comparing.
        EXPECT_EQ(GetRememberedPathKey(record) ? std::u16string(GetRememberedPathKey(record)) : u"",
                  c.key ? std::u16string(c.key) : u"")
            << c.pageId;
    }
    // Case does not matter, but the dot does: the bare name "tpo" has no extension, although its
    // letters match.
    EXPECT_TRUE(HasPageExtension(page(1034), u"C:\\x\\Form.TPO"));
    EXPECT_FALSE(HasPageExtension(page(1034), u"C:\\x\\Form.tpx"));
    EXPECT_FALSE(HasPageExtension(page(1034), u"tpo"));
    EXPECT_TRUE(HasPageExtension(page(4003), u"a.Bmp"));
}

}  // namespace
}  // namespace tavl
