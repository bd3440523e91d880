// The header and footer's date as a user meets it: the margin dialog offers the model's default form
// (month, day and year) on an English and a Japanese printer alike, and its Restore defaults button
// comes back to it; the form is the user's choice (a Japanese user picks year, month and day). The
// job printed with the date ticked tells the printer the form chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user32.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/one_page_job.h"
#include "support/sheet_control_ids.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kDateCheck;
using test::kLayoutTab;
using test::kMarginButton;
using test::kMarginCheck;

constexpr int kDateForm = 2471;          // the date's form
constexpr int kRestoreDefaults = 2509;   // the dialog's Restore defaults
constexpr char16_t kHeaderFooterJob[] = u"C:\\header_footer.tavl";

struct DateLanguage {
    const char* name;
    setup::MachineLanguage language;
    int chosenRow;               // the row of the form the user settles on
    const char16_t* chosenForm;  // that form, as an example date
    const char* printedForm;     // the form the job tells the printer
};
const DateLanguage kDateLanguages[] = {
    {"English", setup::MachineLanguage::English, 0, u"12/31/2024", "@PJL SET DATEFORM = \"MM/DD/YYYY\" \r\n"},
    {"Japanese", setup::MachineLanguage::Japanese, 2, u"2024.12.31", "@PJL SET DATEFORM = \"YYYY.MM.DD\" \r\n"},
};
constexpr char16_t kDefaultForm[] = u"12/31/2024";  // the model's default: month, day and year

class HeaderFooterDate : public test::SheetUser, public testing::WithParamInterface<DateLanguage> {
protected:
    setup::MachineLanguage MachineLanguage() const override { return GetParam().language; }

    static std::u16string ShownChoice(HWND combo) {
        const LRESULT row = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        WCHAR text[64] = {};
        if (row < 0 || SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0) >= 64) return {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // A one-page document printed by an application on the device mode into kHeaderFooterJob; the job's bytes.
    std::string Print(const std::vector<BYTE>& devMode) {
        EXPECT_TRUE(test::PointJobFileAt(kHeaderFooterJob));
        test::PrintRectanglePage(setup::kSamplePrinterName, devMode, u"Minutes");
        return machine_.ReadHostFile(kHeaderFooterJob);
    }
};

// On Layout the user ticks Margin and opens its dialog: the date's form is the model's default. They
// tick Date, pick another form, press Restore defaults and get the default back, tick Date again,
// settle on their form and leave with OK; the document printed with those settings tells the printer
// that form.
TEST_P(HeaderFooterDate, TheDateTakesTheFormTheUserChose) {
    std::u16string shown, picked, restored, chosen;
    LRESULT dateTicked = BST_UNCHECKED;
    std::vector<BYTE> output;
    const LONG answer = RunPreferences({[&](HWND sheet) {
                                           HWND layout = ShowTab(sheet, kLayoutTab);
                                           Click(GetDlgItem(layout, kMarginCheck));
                                           Click(GetDlgItem(layout, kMarginButton));
                                           Click(GetDlgItem(sheet, IDOK));
                                       },
                                        [&](HWND dialog) {
                                            HWND form = GetDlgItem(dialog, kDateForm);
                                            shown = ShownChoice(form);
                                            // The form is offered once the date is ticked.
                                            Click(GetDlgItem(dialog, kDateCheck));
                                            ASSERT_TRUE(machine::ChooseListItem(form, 1));
                                            machine::PumpMessages();
                                            picked = ShownChoice(form);
                                            Press(GetDlgItem(dialog, kRestoreDefaults));
                                            restored = ShownChoice(form);
                                            // Restore defaults took the tick away with the rest.
                                            Click(GetDlgItem(dialog, kDateCheck));
                                            dateTicked = SendMessageW(GetDlgItem(dialog, kDateCheck), BM_GETCHECK, 0, 0);
                                            ASSERT_TRUE(machine::ChooseListItem(form, GetParam().chosenRow));
                                            machine::PumpMessages();
                                            chosen = ShownChoice(form);
                                            Press(GetDlgItem(dialog, IDOK));
                                        }},
                                       &output);
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(shown, kDefaultForm) << "the model's default, whatever the printer's language";
    EXPECT_EQ(picked, u"31/12/2024") << "the user picked day, month and year";
    EXPECT_EQ(restored, kDefaultForm) << "Restore defaults gives the model's default back";
    ASSERT_EQ(dateTicked, BST_CHECKED);
    EXPECT_EQ(chosen, GetParam().chosenForm);

    const std::string job = Print(output);
    ASSERT_FALSE(job.empty());
    EXPECT_NE(job.find(GetParam().printedForm), std::string::npos) << job.substr(0, 2000);
    EXPECT_EQ(job.find("@PJL SET DATEFORM "), job.rfind("@PJL SET DATEFORM ")) << "one date form";
}

INSTANTIATE_TEST_SUITE_P(Printers, HeaderFooterDate, testing::ValuesIn(kDateLanguages),
                         [](const testing::TestParamInfo<DateLanguage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl
