// What a user sets for a text stamp and for the header and footer reaches the printer: the stamp's
// colour and face and the header and footer's face are lines of the job header, and the texts typed
// go out in the header's one encoding (Shift-JIS, the job name's) on an English and a Japanese
// machine alike. Each job is printed by an application through GDI with the sheet's device mode and
// its header read byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/system/printer_paths.h"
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

using test::kDateCheck;
using test::kEditStamp;
using test::kLayoutTab;
using test::kMarginButton;
using test::kMarginCheck;
using test::kNewTextStamp;
using test::kStampCheck;
using test::kStampList;
using test::kStampName;
using test::kStampText;

constexpr int kStampFont = 2411, kStampColour = 2417;  // text stamp
constexpr int kStampDefaults = 2427;                              // its Restore defaults
constexpr int kHeaderFont = 2463;  // margin, header and footer dialog
constexpr char16_t kStampHeaderTextsJob[] = u"C:\\stamp_header_texts.tavl";

// A face name as the header carries it, in Shift-JIS.
std::string Narrow(const std::u16string& text) {
    char bytes[128] = {};
    const int length = WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), bytes, sizeof bytes,
                                           nullptr, nullptr);
    return std::string(bytes, static_cast<size_t>(std::max(length, 0)));
}

std::u16string ShownChoice(HWND combo) {
    const LRESULT row = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    WCHAR text[64] = {};
    if (row < 0 || SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0) >= 64) return {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
}

// A stamp made in the text stamp dialog and the header and footer's face, as the user chose them.
struct Choices {
    std::u16string stampText;
    int colourRow = 0;      // -1: the colour as the dialog offers it
    int stampFontRow = -1;  // -1: the face as the dialog offers it
    int headerFontRow = -1; // -1: no header and footer
    bool restoreDefaults = false;  // Restore defaults pressed once the colour is chosen
    // What the dialogs showed once chosen.
    std::u16string colour, stampFace, headerFace;
    std::vector<std::u16string> colours;
};

class StampHeaderTexts : public test::SheetUser {
protected:
    // On Layout the user ticks Stamp and makes a new text stamp, and with a header-footer face asked
    // for, ticks Margin and in its dialog picks the face and ticks the date; then OK. The job an
    // application prints with the sheet's device mode.
    std::string MakeAndPrint(Choices& c) {
        std::vector<BYTE> output;
        const LONG answer = RunPreferences(
            {[&](HWND sheet) {
                HWND layout = ShowTab(sheet, kLayoutTab);
                Click(GetDlgItem(layout, kStampCheck));
                machine::ScriptDialogActions({[&](HWND dialog) {
                    machine::PumpMessages();
                    TypeInto(GetDlgItem(dialog, kStampName), u"Mine", GetDlgItem(dialog, kStampText));
                    TypeInto(GetDlgItem(dialog, kStampText), c.stampText, GetDlgItem(dialog, kStampName));
                    HWND colour = GetDlgItem(dialog, kStampColour);
                    c.colours = ComboTexts(colour);
                    if (c.colourRow >= 0) {
                        ASSERT_TRUE(machine::ChooseListItem(colour, c.colourRow));
                    }
                    HWND font = GetDlgItem(dialog, kStampFont);
                    if (c.stampFontRow >= 0) {
                        ASSERT_TRUE(machine::ChooseListItem(font, c.stampFontRow));
                    }
                    machine::PumpMessages();
                    if (c.restoreDefaults) Press(GetDlgItem(dialog, kStampDefaults));
                    c.colour = ShownChoice(colour);
                    c.stampFace = ShownChoice(font);
                    Press(GetDlgItem(dialog, IDOK));
                }});
                Click(GetDlgItem(layout, kNewTextStamp));
                if (c.headerFontRow >= 0) {
                    Click(GetDlgItem(layout, kMarginCheck));
                    machine::ScriptDialogActions({[&](HWND dialog) {
                        machine::PumpMessages();
                        HWND font = GetDlgItem(dialog, kHeaderFont);
                        ASSERT_TRUE(machine::ChooseListItem(font, c.headerFontRow));
                        machine::PumpMessages();
                        c.headerFace = ShownChoice(font);
                        Click(GetDlgItem(dialog, kDateCheck));
                        Press(GetDlgItem(dialog, IDOK));
                    }});
                    Click(GetDlgItem(layout, kMarginButton));
                }
                Click(GetDlgItem(sheet, IDOK));
            }},
            &output);
        EXPECT_EQ(answer, IDOK);
        EXPECT_TRUE(test::PointJobFileAt(kStampHeaderTextsJob));
        test::PrintRectanglePage(setup::kSamplePrinterName, output, u"Minutes");
        return machine_.ReadHostFile(kStampHeaderTextsJob);
    }
    // A key of the last stamp stored in the printer's settings INI, in the section of the printer's
    // language, as the watermark list reads it back for applications.
    std::u16string LastStampKey(const char16_t* key) {
        FlushContextCache(1);
        PrinterContext* context = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        if (!context) return {};
        const std::u16string ini = GetSettingsIniPath(context);
        ClosePrinterContext(context);
        FlushContextCache(1);
        const std::u16string language = MachineLanguage() == setup::MachineLanguage::English ? u"us" : u"jp";
        const UINT count = GetPrivateProfileIntW(language.c_str(), u"StampCount", 0, ini.c_str());
        if (count == 0) return {};
        const std::u16string section = u"Stamp" + std::u16string(1, static_cast<char16_t>(u'0' + count - 1)) + language;
        WCHAR value[64] = {};
        GetPrivateProfileStringW(section.c_str(), key, u"", value, 64, ini.c_str());
        return value;
    }
    static void ExpectLine(const std::string& job, const std::string& line) {
        EXPECT_NE(job.find(line), std::string::npos) << line << "in\n" << job.substr(0, 3000);
    }
};

class StampHeaderTextsByLanguage : public StampHeaderTexts,
                                   public testing::WithParamInterface<setup::MachineLanguage> {
protected:
    setup::MachineLanguage MachineLanguage() const override { return GetParam(); }
};

// Black, red and blue stamps in the machine's faces, each with a header and footer in another face:
// each job names the colour (its red, green and blue) and both faces, so no two of them are the same.
// A red stamp whose dialog's Restore defaults was pressed is black again, in the job and as stored.
TEST_P(StampHeaderTextsByLanguage, TheStampsColourAndFaceAndTheHeadersFaceReachTheJob) {
    struct Row {
        int colourRow;
        const char* red;
        const char* green;
        const char* blue;
        bool restoreDefaults = false;
        int shownRow = colourRow;  // the colour the dialog shows at OK
    };
    const Row rows[] = {{0, "0", "0", "0"}, {1, "255", "0", "0"}, {3, "0", "0", "255"}, {1, "0", "0", "0", true, 0}};
    std::vector<std::string> jobs;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(i);
        Choices c;
        c.stampText = u"MARK";
        c.colourRow = row.colourRow;
        // The first two faces the machine has, taken in turn.
        c.stampFontRow = static_cast<int>(i % 2);
        c.headerFontRow = static_cast<int>((i + 1) % 2);
        c.restoreDefaults = row.restoreDefaults;
        const std::string job = MakeAndPrint(c);
        ASSERT_FALSE(job.empty());
        ASSERT_GE(c.colours.size(), 4u) << "black, red, green and blue at least";
        EXPECT_EQ(c.colour, c.colours[static_cast<size_t>(row.shownRow)]);
        ASSERT_FALSE(c.stampFace.empty());
        ASSERT_FALSE(c.headerFace.empty());
        ExpectLine(job, "@PJL SET WMKCHAR = \"MARK\" \r\n");
        ExpectLine(job, std::string("@PJL SET WMKCOLORR = ") + row.red + " \r\n");
        ExpectLine(job, std::string("@PJL SET WMKCOLORG = ") + row.green + " \r\n");
        ExpectLine(job, std::string("@PJL SET WMKCOLORB = ") + row.blue + " \r\n");
        ExpectLine(job, "@PJL SET WMKFONT = \"" + Narrow(c.stampFace) + "\" \r\n");
        ExpectLine(job, "@PJL SET HFFONT = \"" + Narrow(c.headerFace) + "\" \r\n");
        // The stamp as stored, which the watermark list hands to applications, holds the same.
        EXPECT_EQ(Narrow(LastStampKey(u"wdmWmColorR")), row.red);
        EXPECT_EQ(Narrow(LastStampKey(u"wdmWmColorG")), row.green);
        EXPECT_EQ(Narrow(LastStampKey(u"wdmWmColorB")), row.blue);
        EXPECT_EQ(LastStampKey(u"wdmWmFontName"), c.stampFace);
        const size_t end = job.find("@PJL ENTER LANGUAGE");
        ASSERT_NE(end, std::string::npos);
        jobs.push_back(job.substr(0, end));
    }
    EXPECT_NE(jobs[0], jobs[1]);
    EXPECT_NE(jobs[1], jobs[2]);
}

INSTANTIATE_TEST_SUITE_P(Machines, StampHeaderTextsByLanguage,
                         testing::Values(setup::MachineLanguage::English, setup::MachineLanguage::Japanese),
                         [](const testing::TestParamInfo<setup::MachineLanguage>& info) {
                             return info.param == setup::MachineLanguage::English ? std::string("English")
                                                                                   : std::string("Japanese");
                         });

// The sample's default faces are faces the machine has: a bundled stamp opened in its dialog and the
// margin dialog show them, and OK pressed in both without touching anything keeps them, in the job.
// "ＭＳ Ｐゴシック" goes out in Shift-JIS.
TEST_P(StampHeaderTextsByLanguage, AnUntouchedOkKeepsTheDefaultFaces) {
    const bool japanese = GetParam() == setup::MachineLanguage::Japanese;
    const std::u16string face = japanese ? u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF" : u"Arial";
    const std::string sent = japanese ? "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E" : "Arial";
    std::u16string stampFace, headerFace;
    std::vector<BYTE> output;
    const LONG answer = RunPreferences(
        {[&](HWND sheet) {
            HWND layout = ShowTab(sheet, kLayoutTab);
            Click(GetDlgItem(layout, kStampCheck));
            ASSERT_TRUE(machine::ChooseListItem(GetDlgItem(layout, kStampList), 1));
            machine::PumpMessages();
            machine::ScriptDialogActions({[&](HWND dialog) {
                machine::PumpMessages();
                stampFace = ShownChoice(GetDlgItem(dialog, kStampFont));
                Press(GetDlgItem(dialog, IDOK));
            }});
            Click(GetDlgItem(layout, kEditStamp));
            Click(GetDlgItem(layout, kMarginCheck));
            machine::ScriptDialogActions({[&](HWND dialog) {
                machine::PumpMessages();
                headerFace = ShownChoice(GetDlgItem(dialog, kHeaderFont));
                Click(GetDlgItem(dialog, kDateCheck));
                Press(GetDlgItem(dialog, IDOK));
            }});
            Click(GetDlgItem(layout, kMarginButton));
            Click(GetDlgItem(sheet, IDOK));
        }},
        &output);
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(stampFace, face);
    EXPECT_EQ(headerFace, face);
    ASSERT_TRUE(test::PointJobFileAt(kStampHeaderTextsJob));
    test::PrintRectanglePage(setup::kSamplePrinterName, output, u"Minutes");
    const std::string job = machine_.ReadHostFile(kStampHeaderTextsJob);
    ExpectLine(job, "@PJL SET WMKFONT = \"" + sent + "\" \r\n");
    ExpectLine(job, "@PJL SET HFFONT = \"" + sent + "\" \r\n");
}

// On an English machine a stamp text with Latin signs is kept in the machine's code page (1252); the
// header carries it as it carries the job's name, in Shift-JIS, where "\u00a7" is 0x8198: no Latin
// byte (0xA7, a half-width katakana in Shift-JIS) stands in a Shift-JIS header.
TEST_F(StampHeaderTexts, AStampTextWithLatinSignsGoesOutInTheHeadersEncoding) {
    Choices c;
    c.stampText = u"Entwurf \u00a7 3";
    c.colourRow = -1;
    const std::string job = MakeAndPrint(c);
    ASSERT_FALSE(job.empty());
    ExpectLine(job, "@PJL SET WMKCHAR = \"Entwurf \x81\x98 3\" \r\n");
    EXPECT_EQ(job.find("Entwurf \xA7"), std::string::npos);
}

class JapaneseStampHeaderTexts : public StampHeaderTexts {
protected:
    setup::MachineLanguage MachineLanguage() const override { return setup::MachineLanguage::Japanese; }
};

// On a Japanese machine the typed Japanese text goes out as the Shift-JIS the machine keeps it in.
TEST_F(JapaneseStampHeaderTexts, AJapaneseStampTextGoesOutInShiftJis) {
    Choices c;
    c.stampText = u"\u793e\u5916\u79d8";  // 社外秘
    c.colourRow = -1;
    const std::string job = MakeAndPrint(c);
    ASSERT_FALSE(job.empty());
    ExpectLine(job, "@PJL SET WMKCHAR = \"\x8E\xD0\x8A\x4F\x94\xE9\" \r\n");
}

}  // namespace
}  // namespace tavl
