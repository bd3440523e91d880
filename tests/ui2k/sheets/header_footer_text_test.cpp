// The header and footer's text as a user meets it in the margin dialog: the row labelled "Your own
// text" asks for the text and the job prints it, the row labelled "User name" asks for nothing and
// the job names the user's name, on an English and a Japanese printer. The job is the one an
// application prints with the device mode the sheet gave it, read back with the job decoder.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "job_stream_decoder.h"
#include "platform/base/kernel32.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user32.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/one_page_job.h"
#include "support/sheet_control_ids.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kLayoutTab;
using test::kMarginButton;
using test::kMarginCheck;
using test::kOwnTextField;
using test::kTextCheck;
using test::kTextForm;

constexpr char16_t kHeaderFooterTextJob[] = u"C:\\header_footer_text.tavl";

struct HeaderTextRow {
    const char* name;
    setup::MachineLanguage language;
    const char16_t* label;  // the row the user picks, as the list shows it
    bool asksForText;
    const char* form;  // the form the job names
};
const HeaderTextRow kHeaderTextRows[] = {
    {"OwnTextEnglish", setup::MachineLanguage::English, u"Your own text", true, "STRING"},
    {"UserNameEnglish", setup::MachineLanguage::English, u"User name", false, "USERNAME"},
    {"OwnTextJapanese", setup::MachineLanguage::Japanese, u"任意の文字列", true, "STRING"},
    {"UserNameJapanese", setup::MachineLanguage::Japanese, u"ユーザー名", false, "USERNAME"},
};
void PrintTo(const HeaderTextRow& row, std::ostream* out) { *out << row.name; }
constexpr char16_t kTyped[] = u"Minutes of May";

class HeaderFooterText : public test::SheetUser, public testing::WithParamInterface<HeaderTextRow> {
protected:
    setup::MachineLanguage MachineLanguage() const override { return GetParam().language; }
};

// On Layout the user ticks Margin and opens its dialog, ticks Text and picks the row by its label;
// the own text's row opens the text dialog, where they type the text and press OK. OK on both; the
// document then printed names the form the row says, and the own text with it.
TEST_P(HeaderFooterText, TheRowPrintsWhatItsLabelSays) {
    const HeaderTextRow& row = GetParam();
    bool asked = false, picked = false;
    std::vector<BYTE> output;
    const LONG answer = RunPreferences({[&](HWND sheet) {
                                           HWND layout = ShowTab(sheet, kLayoutTab);
                                           Click(GetDlgItem(layout, kMarginCheck));
                                           Click(GetDlgItem(layout, kMarginButton));
                                           Click(GetDlgItem(sheet, IDOK));
                                       },
                                        [&](HWND dialog) {
                                            Click(GetDlgItem(dialog, kTextCheck));
                                            HWND form = GetDlgItem(dialog, kTextForm);
                                            const std::vector<std::u16string> labels = ComboTexts(form);
                                            for (size_t at = 0; at < labels.size(); ++at) {
                                                if (labels[at] != row.label) continue;
                                                picked = machine::ChooseListItem(form, static_cast<int>(at));
                                                machine::PumpMessages();
                                            }
                                            Press(GetDlgItem(dialog, IDOK));
                                        },
                                        [&](HWND dialog) {
                                            asked = true;
                                            TypeInto(GetDlgItem(dialog, kOwnTextField), kTyped, GetDlgItem(dialog, IDOK));
                                            Press(GetDlgItem(dialog, IDOK));
                                        }},
                                       &output);
    ASSERT_EQ(answer, IDOK);
    ASSERT_TRUE(picked) << "the list offers the row";
    EXPECT_EQ(asked, row.asksForText);

    ASSERT_TRUE(test::PointJobFileAt(kHeaderFooterTextJob));
    test::PrintRectanglePage(setup::kSamplePrinterName, output, u"Minutes");
    const decoder::DecodeResult job = decoder::DecodeJobStream(machine_.ReadHostFile(kHeaderFooterTextJob));
    ASSERT_TRUE(job.ok) << job.fault;
    EXPECT_NE(job.text.find(std::string("@PJL SET HFTEXTFORM = ") + row.form + " \n"), std::string::npos)
        << job.text.substr(0, 3000);
    if (row.asksForText) {
        EXPECT_NE(job.text.find("@PJL SET HFTEXT = \"Minutes of May\" \n"), std::string::npos)
            << job.text.substr(0, 3000);
    } else {
        EXPECT_EQ(job.text.find("@PJL SET HFTEXT = "), std::string::npos) << job.text.substr(0, 3000);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HeaderFooterText, testing::ValuesIn(kHeaderTextRows),
                         [](const testing::TestParamInfo<HeaderTextRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl
