// The headless Open and Save As dialogs: answered from a script, recorded, and cancelled without one.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs/commdlg.h"
#include "platform/dialogs/file_dialog_control.h"

namespace tavl {
namespace {

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine::ClearFileDialogs();
        ofn_.lStructSize = sizeof ofn_;
        ofn_.lpstrFile = file_;
        ofn_.nMaxFile = 260;
        ofn_.lpstrFilter = u"Settings (*.tst)\0*.tst\0All files\0*.*\0";
        ofn_.lpstrTitle = u"Save settings";
        ofn_.lpstrInitialDir = u"C:\\Settings";
        ofn_.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK;
    }
    void TearDown() override { machine::ClearFileDialogs(); }

    OPENFILENAMEW ofn_{};
    WCHAR file_[260] = {};
};

TEST_F(FileDialogTest, AScriptedChoiceFillsTheStructure) {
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

    const auto shown = machine::RecordedFileDialogs();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(shown[0].save);
    EXPECT_FALSE(shown[4].save);
    EXPECT_EQ(shown[0].title, u"Save settings");
    EXPECT_EQ(shown[0].initialFolder, u"C:\\Settings");
    EXPECT_EQ(shown[0].defaultExtension, u"tst");
    EXPECT_EQ(shown[0].filter, (std::vector<std::u16string>{u"Settings (*.tst)", u"*.tst", u"All files", u"*.*"}));
    EXPECT_EQ(shown[0].flags, ofn_.Flags);
    EXPECT_EQ(shown[0].result, TRUE);
}

TEST_F(FileDialogTest, ACancelledOrUnscriptedDialogLeavesTheBuffer) {
    std::u16string(u"keep").copy(file_, 5);
    machine::ScriptFileDialogAnswers({machine::CancelFileDialog()});
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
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
    ofn_.nMaxFile = 10;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(file_[0], 28) << "the characters needed, with the terminating null";

    ofn_.nMaxFile = 260;
    ofn_.lStructSize = 88;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    ofn_.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    ofn_.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    EXPECT_FALSE(GetSaveFileNameW(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    EXPECT_EQ(machine::RecordedFileDialogs().size(), 1u) << "a refused call shows nothing";
}

}  // namespace
}  // namespace tavl
