// The sheets' messages say the right thing, driven as a user drives Printing Preferences: overlay
// printing chosen with two copies warns of what an overlay file leaves out, in the machine's
// language, as soon as it is chosen: before the overlay file is named, and also when the user then
// cancels the file dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/file_dialog_control.h"
#include "platform/dialogs/prsht.h"
#include "common/files/user_profile.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/sheet_control_ids.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kCopiesEdit;
using test::kOutputSize;
using test::kPaperTab;
using test::kPrintMethod;

constexpr LRESULT kOverlayPrinting = 432;  // its "Overlay printing" row

class SheetMessages : public test::SheetUser {
protected:
    // Two copies typed on Paper, then "Overlay printing" chosen on Setup and the file dialog that
    // follows answered: the texts of the message boxes shown.
    std::vector<std::u16string> OverlayWithTwoCopies(const machine::FileDialogAnswer& answer) {
        std::vector<std::u16string> texts;
        std::vector<BYTE> output;
        RunPreferences({[&](HWND sheet) {
                           HWND paper = ShowTab(sheet, kPaperTab);
                           TypeInto(GetDlgItem(paper, kCopiesEdit), u"\b2", GetDlgItem(paper, kOutputSize));
                           HWND setup = ShowTab(sheet, 0);
                           machine::ClearMessageBoxes();
                           machine::ScriptFileDialogAnswers({answer});
                           ASSERT_TRUE(test::ChooseOption(GetDlgItem(setup, kPrintMethod), kOverlayPrinting));
                           machine::PumpMessages();
                           for (const auto& box : machine::RecordedMessageBoxes()) texts.push_back(box.text);
                           Click(GetDlgItem(sheet, IDCANCEL));
                       }},
                       &output);
        return texts;
    }
    std::u16string OverlayFile() {
        WCHAR documents[260] = {};
        EXPECT_TRUE(QueryShellFolderPath(documents, 5));
        return std::u16string(documents) + u"\\Letterhead.tpo";
    }
};

const std::u16string kOverlayWarning =
    u"An overlay file is made from one copy of each page without the layout settings: the number of copies, "
    u"scale, pages per sheet, two-sided printing, margin, header and footer are not used for it.";
const std::u16string kOverlayWarningInJapanese =
    u"オーバーレイファイルは、各ページ 1 部ずつ、レイアウトの設定なしで作成されます。部数、拡大/縮小、"
    u"割り付け、両面印刷、とじしろ、ヘッダー/フッターは使用されません。";

TEST_F(SheetMessages, OverlayPrintingWithTwoCopiesWarnsOfTheCopiesWhenChosen) {
    EXPECT_EQ(OverlayWithTwoCopies(machine::ChooseFile(OverlayFile())), std::vector<std::u16string>{kOverlayWarning});
    EXPECT_EQ(OverlayWithTwoCopies(machine::CancelFileDialog()), std::vector<std::u16string>{kOverlayWarning})
        << "the warning comes before the file dialog";
}

class SheetMessagesInJapanese : public SheetMessages {
protected:
    setup::MachineLanguage MachineLanguage() const override { return setup::MachineLanguage::Japanese; }
};

TEST_F(SheetMessagesInJapanese, OverlayPrintingWithTwoCopiesWarnsOfTheCopiesWhenChosen) {
    EXPECT_EQ(OverlayWithTwoCopies(machine::ChooseFile(OverlayFile())),
              std::vector<std::u16string>{kOverlayWarningInJapanese});
}

}  // namespace
}  // namespace tavl
