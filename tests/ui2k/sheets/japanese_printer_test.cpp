// The sample printer installed on a Japanese machine from the start is Japanese as its driver made it
// at install: the user who opens Printing Preferences finds the model's stamps under their Japanese
// names on the Layout page, and the help a right click on a control asks for is the Japanese help
// file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/winhelp.h"
#include "platform/windows/winhelp_control.h"
#include "support/sheet_control_ids.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl {
namespace {

using test::kLayoutTab;
using test::kStampList;

class JapanesePrinter : public test::SamplePrinter {
protected:
    setup::MachineLanguage MachineLanguage() const override { return setup::MachineLanguage::Japanese; }
    void TearDown() override {
        machine::ClearHelpRequests();
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        test::SamplePrinter::TearDown();
    }
};

// The rows of a drop-down list as shown.
std::vector<std::u16string> Rows(HWND list) {
    std::vector<std::u16string> rows;
    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        WCHAR text[64] = {};
        if (SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0) < 64) {
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        }
        rows.emplace_back(text);
    }
    return rows;
}

TEST_F(JapanesePrinter, ListsTheModelsStampsInJapaneseAndOpensTheJapaneseHelp) {
    std::vector<std::u16string> stamps;
    std::vector<machine::HelpRequest> help;
    machine::ClearHelpRequests();
    OnDocumentSheet([&](HWND sheet) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kLayoutTab));
        machine::PumpMessages();
        HWND layout = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        HWND list = GetDlgItem(layout, kStampList);
        ASSERT_NE(list, nullptr);
        stamps = Rows(list);
        // The user right-clicks the stamp list for its help.
        SendMessageW(layout, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), 0);
        help = machine::RecordedHelpRequests();
    });
    EXPECT_EQ(stamps, (std::vector<std::u16string>{u"社外秘", u"下書き", u"複製", u"至急", u"承認済み"}));
    ASSERT_EQ(help.size(), 1u);
    const std::u16string& file = help[0].file;
    EXPECT_EQ(file.substr(file.find_last_of(u'\\') + 1), u"TVK8KSjp.HLP");
}

}  // namespace
}  // namespace tavl
