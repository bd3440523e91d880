// A scale of 50 % and an output size of A5, chosen by a user in Printing Preferences or by an
// application through the application library, reach the printer: the application prints a page
// inked all over through a printer device context with the device mode the choice gave it, and the
// job header says the choice while the job viewer, printing the page as the printer does, draws it
// at half size or on A5.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/devmode/devmode_layout.h"
#include "gr2k/document/api_print_fixture.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/sheet_control_ids.h"
#include "support/window_text.h"
#include "tavl/tavldrv.h"
#include "tavl/tavldrv_status.h"

namespace tavl::gr::test {
namespace {

using tavl::test::PngPicture;

// The Paper page of Printing Preferences and the controls a user works on it.
using tavl::test::kOutputSize;
using tavl::test::kPaperTab;
using tavl::test::kScaleCheck;
using tavl::test::kScaleEdit;

// The scale type of one percentage both ways.
constexpr uint32_t kOneScale = 1;

enum class OutputRoad { Preferences, Api };
enum class Choice { HalfScale, OutputA5 };

struct OutputChoiceCase {
    const char* name;
    OutputRoad road;
    Choice choice;
};

void PrintTo(const OutputChoiceCase& c, std::ostream* out) { *out << c.name; }

class OutputChoicesPrintTest : public ApiPrintTest, public testing::WithParamInterface<OutputChoiceCase> {
protected:
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        ApiPrintTest::TearDown();
    }

    // The user opens Printing Preferences, makes the choice on the Paper page with clicks and
    // typing, and presses OK; the application's output device mode.
    std::vector<BYTE> ChosenInPreferences(Choice choice) {
        std::vector<BYTE> output(GetFullDevModeSize(), 0);
        bool shown = false;
        machine::ScriptDialogActions({[&](HWND sheet) {
            shown = true;
            ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kPaperTab));
            machine::PumpMessages();
            HWND paper = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            ASSERT_NE(paper, nullptr);
            HWND outputSize = GetDlgItem(paper, kOutputSize);
            if (choice == Choice::HalfScale) {
                HWND scale = GetDlgItem(paper, kScaleEdit);
                ASSERT_FALSE(IsWindowEnabled(scale)) << "scaling starts off";
                Press(GetDlgItem(paper, kScaleCheck));
                ASSERT_TRUE(IsWindowEnabled(scale));
                ASSERT_TRUE(machine::FocusControl(scale));
                SendMessageW(scale, EM_SETSEL, 0, -1);
                for (char16_t c : std::u16string(u"50")) SendMessageW(scale, WM_CHAR, c, 0);
                SetFocus(outputSize);
                machine::PumpMessages();
                EXPECT_EQ(tavl::test::WindowText(scale), u"50");
            } else {
                ASSERT_TRUE(machine::ChooseListItem(outputSize, RowNamed(outputSize, u"A5")));
                machine::PumpMessages();
                EXPECT_EQ(tavl::test::WindowText(outputSize), u"A5");
            }
            Press(GetDlgItem(sheet, IDOK));
        }});
        const LONG answer = DocumentPropertiesW(nullptr, printer_, const_cast<LPWSTR>(setup::kSamplePrinterName),
                                                reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                                                DM_IN_PROMPT | DM_OUT_BUFFER);
        EXPECT_TRUE(shown);
        EXPECT_EQ(answer, IDOK);
        return output;
    }

    // The application loads the application library from the printer's driver folder, makes the
    // choice as a status item and takes the handle's current device mode.
    std::vector<BYTE> ChosenThroughTheApi(Choice choice) {
        if (!EnableApi()) return {};
        if (choice == Choice::HalfScale) {
            TAVLDrvSwitchedRecord scale{1, kOneScale, 50, 0, {}, 1};
            EXPECT_EQ(SetStatus(TAVLDRV_STATUS_SCALE, &scale), 0) << LastError();
        } else {
            TAVLDrvOutputPaperRecord outputPaper{1, DMPAPER_A5, 0, 0, 0, {}};
            EXPECT_EQ(SetStatus(TAVLDRV_STATUS_OUTPUT_PAPER, &outputPaper), 0) << LastError();
        }
        return CurrentDevMode();
    }

    // The application's page inked all over, printed with the device mode; the decoded job's text
    // and the viewer's picture of its page.
    std::string PrintInkedPage(const std::vector<BYTE>& devMode, PngPicture& picture) {
        PrintOnePage(reinterpret_cast<const DEVMODEW*>(devMode.data()), u"Inked page", [](HDC dc) {
            SelectObject(dc, GetStockObject(BLACK_BRUSH));
            SelectObject(dc, GetStockObject(BLACK_PEN));
            EXPECT_TRUE(Rectangle(dc, 0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)));
        });
        const std::string text = DecodedJob().text;
        std::vector<PngPicture> pictures = Pictures(GetParam().name, 1);
        if (!pictures.empty()) picture = std::move(pictures.front());
        return text;
    }

private:
    static void Press(HWND button) {
        ASSERT_TRUE(machine::FocusControl(button));
        SendMessageW(button, BM_CLICK, 0, 0);
        machine::PumpMessages();
    }
    static int RowNamed(HWND combo, const std::u16string& name) {
        const LRESULT rows = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT row = 0; row < rows; ++row) {
            WCHAR text[128] = {};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
            if (name == text) return static_cast<int>(row);
        }
        return -1;
    }
};

TEST_P(OutputChoicesPrintTest, TheChoiceReachesThePrintedPage) {
    const OutputChoiceCase& c = GetParam();
    const std::vector<BYTE> devMode = c.road == OutputRoad::Preferences ? ChosenInPreferences(c.choice)
                                                                  : ChosenThroughTheApi(c.choice);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(devMode.empty());
    PngPicture picture;
    const std::string job = PrintInkedPage(devMode, picture);
    const std::vector<const char*> lines =
        c.choice == Choice::HalfScale
            ? std::vector<const char*>{"@PJL SET APLPAGESIZE = A4 \n", "@PJL SET PAPER = SAME \n",
                                       "@PJL SET SCALETYPE = PAPERSCALE \n", "@PJL SET PAPERSCALEW = 50 \n",
                                       "@PJL SET PAPERSCALEH = 50 \n"}
            : std::vector<const char*>{"@PJL SET APLPAGESIZE = A4 \n", "@PJL SET PAPER = A5 \n",
                                       "@PJL SET SCALETYPE = OFF \n"};
    for (const char* line : lines) EXPECT_NE(job.find(line), std::string::npos) << line << "in\n" << HeaderLines(job);
    if (c.choice == Choice::HalfScale) {
        // The A4 page at half size in the top left quarter of the A4 paper; the rest is blank.
        ASSERT_EQ(picture.width, kA4Width);
        ASSERT_EQ(picture.height, kA4Height);
        EXPECT_TRUE(Dark(picture, kA4Width / 4, kA4Height / 4));
        EXPECT_TRUE(Dark(picture, kA4Width / 2 - 10, kA4Height / 2 - 10));
        EXPECT_FALSE(Dark(picture, kA4Width / 2 + 10, kA4Height / 4));
        EXPECT_FALSE(Dark(picture, kA4Width / 4, kA4Height / 2 + 10));
        EXPECT_FALSE(Dark(picture, kA4Width * 3 / 4, kA4Height * 3 / 4));
    } else {
        // The A4 page fitted to the A5 paper by its length, inked to the paper's foot; being a
        // little narrower than A5 in proportion, it leaves a strip at the right blank.
        ASSERT_EQ(picture.width, kA5Width);
        ASSERT_EQ(picture.height, kA5Height);
        EXPECT_TRUE(Dark(picture, kA5Width / 2, kA5Height / 2));
        EXPECT_TRUE(Dark(picture, kA5Width - 40, kA5Height - 2));
        EXPECT_FALSE(Dark(picture, kA5Width - 10, kA5Height / 2));
    }
}

INSTANTIATE_TEST_SUITE_P(RoadsAndChoices, OutputChoicesPrintTest,
                         testing::Values(OutputChoiceCase{"PreferencesHalfScale", OutputRoad::Preferences, Choice::HalfScale},
                                         OutputChoiceCase{"PreferencesOutputA5", OutputRoad::Preferences, Choice::OutputA5},
                                         OutputChoiceCase{"ApiHalfScale", OutputRoad::Api, Choice::HalfScale},
                                         OutputChoiceCase{"ApiOutputA5", OutputRoad::Api, Choice::OutputA5}),
                         [](const testing::TestParamInfo<OutputChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl::gr::test
